#pragma once
// What `list` and `show` print: the slots of a savegame and the fields of one, as JSON and as
// plain text for a terminal. Texts of the record (names, dates) are Windows-1252 in the file and
// UTF-8 here; flags are JSON booleans, which `set` takes back.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "savegame/slot.h"

namespace sw2::cli {

using Json = nlohmann::ordered_json;

// One row per whole record: slot, player, date, time, money, newest (the last record, which the
// game's "load the most recent game" takes) and mark_ok (false: the game skips the record).
Json ListSlots(const std::vector<Slot>& slots);
std::string ListText(const Json& rows);

// Every field the editor knows of slot `slotNumber`. Values are the stored int32 values, but
// current_race is the race number (stored index + 1), and mission, game_completed and each race
// of races_finished are true or false. `labels` adds the catalogue's texts.
Json ShowSlot(const Slot& slot, std::int32_t slotNumber, bool newest, bool labels);
std::string ShowText(const Json& fields);

}  // namespace sw2::cli
