/*
 * Turns slots into JSON and that JSON into terminal text. ListSlots and ListText make the table of
 * all slots, ShowSlot and ShowText the full view of one. The text functions see only the JSON:
 * ListText reads fixed keys, so a key renamed in ListSlots must be renamed there too, while
 * ShowText prints the fields it gets in the order they were inserted. Game text becomes UTF-8 on
 * its way into the JSON and is made fit for the terminal only when printed.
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

const char* const kDifficultyLabels[] = {"0 - Easy", "1 - Normal", "2 - Hard"};

// Strings print without JSON quotes; other values keep their JSON form, such as 5 or true.
std::string ScalarText(const Json& value) {
  if (value.is_string()) return TerminalText(value.get<std::string>());
  return value.dump();
}

std::string Player(const Slot& slot) { return Utf8(PlayerNameText(slot)); }
std::string Date(const Slot& slot) { return Utf8(GameTextAt(slot, SavedDate, SavedDateLength)); }
std::string Time(const Slot& slot) { return Utf8(GameTextAt(slot, SavedTime, SavedTimeLength)); }

}  // namespace

Json ListSlots(const std::vector<Slot>& slots) {
  Json rows = Json::array();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Slot& slot = slots[i];
    // Slots are numbered from 1, and the last one counts as the newest.
    rows.push_back({{"slot", i + 1},
                    {"player", Player(slot)},
                    {"date", Date(slot)},
                    {"time", Time(slot)},
                    {"money", slot.Money()},
                    {"newest", i + 1 == slots.size()},
                    {"mark_ok", slot.HasGameMark()}});
  }
  return rows;
}

std::string ListText(const Json& rows) {
  // The name column fits the longest name as shown (escapes make a name longer than 11).
  std::size_t nameWidth = 12;
  // The extra 1 leaves a blank after the longest name: 11 characters fit the initial 12, while 15
  // as shown widen the column to 16.
  for (const Json& row : rows) nameWidth = std::max(nameWidth, ShownLength(row["player"].get<std::string>()) + 1);
  std::ostringstream out;
  for (const Json& row : rows) {
    // Padded by characters, not bytes, so that names outside ASCII line up; control bytes shown
    // escaped, never sent to the terminal.
    out << std::setw(4) << row["slot"].get<int>() << "  " << PaddedColumn(row["player"].get<std::string>(), nameWidth)
        << PaddedColumn(row["date"].get<std::string>(), 11) << PaddedColumn(row["time"].get<std::string>(), 9)
        << std::setw(12) << row["money"].get<std::int32_t>();
    if (row["newest"].get<bool>()) out << "  newest";
    if (!row["mark_ok"].get<bool>()) out << "  skipped by the game";
    out << "\n";
  }
  return out.str();
}

Json ShowSlot(const Slot& slot, std::int32_t slotNumber, bool newest, bool labels) {
  Json races = Json::array();
  // The first entry stands for race 0, and a nonzero stored value counts as finished.
  for (std::int32_t race = 0; race < RaceCount; ++race) races.push_back(slot.RaceFinished(race) != 0);
  const std::vector<std::int32_t> bought = slot.ListedBoughtCars();
  // The current race is stored from 0 and reported from 1; widening it to 64 bits before the
  // addition keeps 2147483647 from overflowing.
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
    // An index past the end of the catalogue gives an empty label, which ShowText leaves out.
    const auto item = [](const std::vector<std::u16string>& items, std::size_t index) {
      return index < items.size() ? Utf8(items[index]) : std::string();
    };
    Json boughtLabels = Json::array();
    // One label for each listed car, in the same order as the numbers in bought_cars.
    for (const std::int32_t car : bought) boughtLabels.push_back(Utf8(GetCarLabel(cars, car)));
    const std::int32_t difficulty = slot.Difficulty();
    // The keys here repeat those of the fields, because ShowText finds a label by the key of its
    // field. A difficulty outside 0 to 2 would index past the table, so it gets an empty label.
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
    // Labels are printed beside the fields they explain, not as a field of their own.
    if (key == "labels") continue;
    // The longest key, bought_car_count, fills the 17 columns exactly with its colon; the blank
    // after it keeps the value apart. std::left stays set on the stream, while setw must be given
    // again for each column.
    out << std::left << std::setw(17) << (key + ":") << " ";
    if (value.is_array()) {
      std::string joined;
      // An array becomes one line such as 3,7,12; an empty one leaves the value blank.
      for (const Json& entry : value) joined += (joined.empty() ? "" : ",") + ScalarText(entry);
      out << joined;
    } else {
      out << ScalarText(value);
    }
    if (fields.contains("labels") && fields["labels"].contains(key)) {
      const Json& label = fields["labels"][key];
      if (label.is_array()) {
        // An empty string at width 18 writes 18 blanks, the 17 of the key column and the one after
        // it, so each label starts under the values.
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
