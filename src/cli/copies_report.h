#pragma once
// What `copies` prints and which copy `restore` takes: the copies kept beside the savegame
// (the automatic ones and the backups), newest first, as the window's restore dialog lists them.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "savegame/earlier_copies.h"

namespace sw2::cli {

using Json = nlohmann::ordered_json;

// One row per copy, numbered from 1 in the order given (newest first): copy, file, kind
// ("automatic" or "backup"), made ("yyyy-mm-dd hh:nn:ss", from the name), slots, players,
// trailing_bytes, restore (what restoring it over `savegame` would change; without `savegame`,
// one too large to be read whole, that it cannot be compared) and unreadable (why it could not
// be read; "" when it was read). Copies listed with CopyContent::kNamesOnly are read here one at
// a time and let go again, so the list holds about one savegame at a time however many copies
// there are.
Json ListCopies(std::vector<EarlierCopy> copies, const std::optional<SavegameBytes>& savegame);
std::string CopiesText(const Json& rows);

// The copy `choice` names: its number in `copies` (1 = the newest) or its file name. Raises
// Error "There is no copy 7: N copies are kept beside the savegame." otherwise.
const EarlierCopy& ChosenCopy(const std::vector<EarlierCopy>& copies, const std::string& choice);

}  // namespace sw2::cli
