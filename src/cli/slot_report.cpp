/*
 * Reads slot records into rows and JSON fields and lays both out as text for a terminal. A listing
 * grows through AppendListRows, one call for each run of records in file order, and the finished
 * rows go to ListJson or ListText. A single slot goes through ShowSlot, whose JSON ShowText prints
 * in the order the keys were inserted. Texts stay unescaped UTF-8 in the rows and the JSON;
 * TerminalText is applied only when text is laid out.
 */
#include "cli/slot_report.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "catalogue/catalogue.h"
#include "cli/terminal_text.h"
#include "savegame/slot_edits.h"
#include "util/utils.h"

namespace sw2::cli {
namespace {

std::string Utf8(const std::u16string& text) { return ToUtf8(text); }

// Indexed by the stored difficulty, so the order must follow the values 0 to 2; ShowSlot checks
// the range first.
const char* const kDifficultyLabels[] = {"0 - Easy", "1 - Normal", "2 - Hard"};

std::string ScalarText(const Json& value) {
  // dump() would put a string in quotes, so strings are taken out and escaped for the terminal;
  // numbers and booleans print as in JSON.
  if (value.is_string()) return TerminalText(value.get<std::string>());
  return value.dump();
}

std::string Player(const Slot& slot) { return Utf8(PlayerNameText(slot)); }
std::string Date(const Slot& slot) { return Utf8(GameTextAt(slot, SavedDate, SavedDateLength)); }
std::string Time(const Slot& slot) { return Utf8(GameTextAt(slot, SavedTime, SavedTimeLength)); }

}  // namespace

void AppendListRows(std::vector<ListRow>& rows, std::span<const std::uint8_t> records) {
  // Integer division drops an incomplete record at the end of the bytes.
  const std::size_t count = records.size() / SlotRecordSize;
  // The mark moves on only if this call adds a row. After 3 rows, a call with 2 records clears it
  // on slot 3 and sets it on slot 5; a call without a whole record leaves it on slot 3.
  if (count > 0 && !rows.empty()) rows.back().newest = false;
  for (std::size_t i = 0; i < count; ++i) {
    const Slot slot(records.subspan(i * SlotRecordSize, SlotRecordSize));
    // Numbering goes on from the rows already there, so the same vector must be passed for all
    // pieces of one savegame.
    rows.push_back({static_cast<std::int64_t>(rows.size() + 1), Player(slot), Date(slot), Time(slot), slot.Money(),
                    i + 1 == count, slot.HasGameMark()});
  }
}

Json ListJson(const std::vector<ListRow>& rows) {
  Json json = Json::array();
  for (const ListRow& row : rows) {
    json.push_back({{"slot", row.slot},
                    {"player", row.player},
                    {"date", row.date},
                    {"time", row.time},
                    {"money", row.money},
                    {"newest", row.newest},
                    {"mark_ok", row.markOk}});
  }
  return json;
}

std::string ListText(const std::vector<ListRow>& rows) {
  // The name column fits the longest name as shown (escapes make a name longer than 11).
  std::vector<std::string> names;
  names.reserve(rows.size());
  std::size_t nameWidth = 12;
  for (const ListRow& row : rows) {
    names.push_back(TerminalText(row.player));
    // The extra one keeps a blank between the longest name and the date: a name shown with 14
    // characters makes the column 15 wide.
    nameWidth = std::max(nameWidth, CharacterCount(names.back()) + 1);
  }
  // Padded by characters, not bytes, so that names outside ASCII line up; control bytes shown
  // escaped, never sent to the terminal.
  const auto pad = [](std::string& line, const std::string& shown, std::size_t width) {
    line += shown;
    const std::size_t characters = CharacterCount(shown);
    if (characters < width) line.append(width - characters, ' ');
  };
  const auto rightAligned = [](std::string& line, const std::string& number, std::size_t width) {
    // A number wider than its column is written whole and pushes the rest of the line to the
    // right, so no digit is lost.
    if (number.size() < width) line.append(width - number.size(), ' ');
    line += number;
  };
  std::string out;
  // An estimate in bytes to spare reallocations; the string still grows if names or row endings
  // need more.
  out.reserve(rows.size() * (nameWidth + 56));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ListRow& row = rows[i];
    rightAligned(out, std::to_string(row.slot), 4);
    out += "  ";
    pad(out, names[i], nameWidth);
    pad(out, TerminalText(row.date), 11);
    pad(out, TerminalText(row.time), 9);
    rightAligned(out, std::to_string(row.money), 12);
    if (row.newest) out += "  newest";
    if (!row.markOk) out += "  skipped by the game";
    out += '\n';
  }
  return out;
}

Json ShowSlot(const Slot& slot, std::int32_t slotNumber, bool newest, bool labels) {
  Json races = Json::array();
  for (std::int32_t race = 0; race < RaceCount; ++race) races.push_back(slot.RaceFinished(race) != 0);
  const std::vector<std::int32_t> bought = slot.ListedBoughtCars();
  // The order here is the order ShowText prints. The race index is widened to 64 bits before 1 is
  // added, so even a stored 2147483647 gives 2147483648 and does not overflow.
  Json fields = {{"slot", slotNumber},
                 {"player", Player(slot)},
                 {"date", Date(slot)},
                 {"time", Time(slot)},
                 {"mark_ok", slot.HasGameMark()},
                 {"newest", newest},
                 {"money", slot.Money()},
                 {"difficulty", slot.Difficulty()},
                 {"game_completed", slot.GameCompleted() != 0},
                 {"bought_car_count", slot.BoughtCarCount()},
                 {"bought_cars", bought},
                 {"current_car", slot.CurrentCar()},
                 {"current_race", std::int64_t{slot.CurrentRace()} + 1},
                 {"mission", slot.MissionEnabled()},
                 {"armor", slot.LevelValue(Level::kArmor)},
                 {"power", slot.LevelValue(Level::kPower)},
                 {"offense", slot.LevelValue(Level::kOffense)},
                 {"armor_max", slot.LevelValue(Level::kArmorMax)},
                 {"power_max", slot.LevelValue(Level::kPowerMax)},
                 {"offense_max", slot.LevelValue(Level::kOffenseMax)},
                 {"races_finished", races}};
  if (labels) {
    // The editor shows a car and a race by the first byte of the stored value.
    const std::vector<std::u16string> cars = LoadCatalogue("Cars");
    const std::vector<std::u16string> raceItems = LoadCatalogue("Races");
    // A stored byte beyond the end of the catalogue gives an empty label, which ShowText leaves
    // out.
    const auto item = [](const std::vector<std::u16string>& items, std::size_t index) {
      return index < items.size() ? Utf8(items[index]) : std::string();
    };
    Json boughtLabels = Json::array();
    for (const std::int32_t car : bought) boughtLabels.push_back(Utf8(GetCarLabel(cars, car)));
    const std::int32_t difficulty = slot.Difficulty();
    // The keys under "labels" repeat those of the fields, since ShowText pairs a label with its
    // value by key. A difficulty outside 0 to 2 gets an empty label, as a damaged or odd record
    // may hold any int32.
    fields["labels"] = {{"difficulty", difficulty >= 0 && difficulty <= 2 ? kDifficultyLabels[difficulty] : ""},
                        {"bought_cars", boughtLabels},
                        {"current_car", item(cars, slot.FirstByte(CurrentCar))},
                        {"current_race", item(raceItems, slot.FirstByte(sw2::CurrentRace))}};
  }
  return fields;
}

std::string ShowText(const Json& fields) {
  std::ostringstream out;
  for (const auto& [key, value] : fields.items()) {
    if (key == "labels") continue;
    // The longest key, bought_car_count, fills the 17 columns with its colon. With the blank after
    // it, values start at column 18, counted from 0.
    out << std::left << std::setw(17) << (key + ":") << " ";
    if (value.is_array()) {
      std::string joined;
      // Lists are joined without blanks, e.g. 3,7,12, the form NumberList splits when bought_cars
      // is set.
      for (const Json& entry : value) joined += (joined.empty() ? "" : ",") + ScalarText(entry);
      out << joined;
    } else {
      out << ScalarText(value);
    }
    if (fields.contains("labels") && fields["labels"].contains(key)) {
      const Json& label = fields["labels"][key];
      if (label.is_array()) {
        // Each label of a list gets a line of its own, and the 18 blanks put it under the values.
        for (const Json& entry : label) out << "\n" << std::setw(18) << "" << TerminalText(entry.get<std::string>());
      } else if (!label.get<std::string>().empty()) {
        out << "  (" << TerminalText(label.get<std::string>()) << ")";
      }
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace sw2::cli
