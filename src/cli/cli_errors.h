#pragma once
// Errors a player of the command line understands: which slot is not there, which file could
// not be read or written.
#include <cstdint>
#include <functional>
#include <string>

#include "savegame/savegame_store.h"

namespace sw2::cli {

// The slot number N of a command: a whole number in decimal. Anything else ("abc", "1x") is a
// usage mistake, raised as UsageError.
std::int32_t ParseSlotNumber(const std::string& text);

// Raises Error "There is no slot 99: the savegame holds 8 slots." when `savegame` has no slot
// `slotNumber` (slot 0 and below included).
void RequireSlot(const SavegameBytes& savegame, std::int64_t slotNumber);
// The same for a savegame of `slotCount` whole records.
void RequireSlot(std::int32_t slotCount, std::int64_t slotNumber);
std::string NoSuchSlotText(std::int64_t slotNumber, std::int32_t slotCount);

// Runs `step`; a file error it raises that does not name a file already gets `path` added:
// "The specified file was not found: /games/carma2/data/savedgames.ars". A missing folder is
// said as such: "The folder /games/carma2/data/ does not exist (for .../savedgames.ars)".
void NamingFile(const std::string& path, const std::function<void()>& step);

}  // namespace sw2::cli
