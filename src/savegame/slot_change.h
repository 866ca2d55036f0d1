#pragma once
// Changing one slot whole, as the window and the command line both do it: the record is
// checked to be still the one the caller read, edited, and the savegame replaced with it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "savegame/savegame_store.h"
#include "savegame/slot.h"

namespace sw2 {

// Replaces slot `slotNumber` of the savegame with `edit(its record)` through `store`, after
// `beforeWrite` (the run's automatic copy), provided the file is as the store last saw it and
// the record is still `expected`: another program may have rewritten it in place, leaving size
// and time alike. Raises OutsideChangeError otherwise, with nothing written. Without `expected`
// (a caller that read nothing before, like the command line) the record as it is under the
// savegame's lock is edited, so a change of another slot made just before is built upon. Gives
// the record written.
Slot ChangeSlot(SavegameStore& store, std::int32_t slotNumber, const std::optional<Slot>& expected,
                const std::function<Slot(Slot)>& edit, const std::function<void()>& beforeWrite = {});

// The warning about a record without the game's mark, which the game will not load; none for
// a record that has it. The window asks on with it, the command line asks for --force.
std::optional<std::string> MissingGameMarkWarning(const Slot& record);

}  // namespace sw2
