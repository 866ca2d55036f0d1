#pragma once
// What `list` and `show` print: the slots of a savegame and the fields of one, as JSON and as
// plain text for a terminal. Texts of the record (names, dates) are Windows-1252 in the file and
// UTF-8 here; flags are JSON booleans, which `set` takes back.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "savegame/slot.h"

namespace sw2::cli {

using Json = nlohmann::ordered_json;

// One row of `list` per whole record: newest is the last record, which the game's "load the most
// recent game" takes; markOk false: the game skips the record. Texts are UTF-8 as stored.
struct ListRow {
  std::int64_t slot = 0;
  std::string player;
  std::string date;
  std::string time;
  std::int32_t money = 0;
  bool newest = false;
  bool markOk = false;
};
// Adds to `rows` the rows of the whole records in `records`, the records that follow those
// listed (a piece of SavegameStore::ReadInPieces), read straight from their bytes; the last row
// added is the newest.
void AppendListRows(std::vector<ListRow>& rows, std::span<const std::uint8_t> records);
// As JSON: an array of objects with the keys slot, player, date, time, money, newest, mark_ok.
Json ListJson(const std::vector<ListRow>& rows);
// As a table for a terminal, one line a row, the name column as wide as the longest name shown.
std::string ListText(const std::vector<ListRow>& rows);

// Every field the editor knows of slot `slotNumber`. Values are the stored int32 values, but
// current_race is the race number (stored index + 1), and mission, game_completed and each race
// of races_finished are true or false. `labels` adds the catalogue's texts.
Json ShowSlot(const Slot& slot, std::int32_t slotNumber, bool newest, bool labels);
std::string ShowText(const Json& fields);

}  // namespace sw2::cli
