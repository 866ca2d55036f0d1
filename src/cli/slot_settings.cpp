/*
 * Changes a slot from key=value texts. SettingsFromJson turns an object into the same texts that a
 * player would type, so both ways end in ApplySettings and meet the same checks. That function
 * finds the setter for each key in one table, and the setter converts the value, refuses what is
 * out of range and only then stores it.
 */
#include "cli/slot_settings.h"

#include <map>

#include "platform/errors.h"
#include "savegame/slot_edits.h"
#include "util/integer_conversion.h"
#include "util/utils.h"

namespace sw2::cli {
namespace {

std::int32_t Number(const std::string& text) { return StrToInt(FromUtf8(text)); }

std::vector<std::int32_t> NumberList(const std::string& text) {
  std::vector<std::int32_t> numbers;
  // Without this an empty text would reach Number as one empty piece; it stands for a list with no
  // entries.
  if (text.empty()) return numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // For "3,7" the first comma is at 1, giving "3" and a new start of 2. The next search finds
    // none, and substr cuts its oversized count at the end of the text, giving "7".
    numbers.push_back(Number(text.substr(start, comma - start)));
    if (comma == std::string::npos) return numbers;
    start = comma + 1;
  }
}

using Setter = void (*)(Slot&, const std::string&);

void SetLevelValue(Slot& slot, Level level, const std::string& value) { slot.SetLevel(level, Number(value)); }

// Built on the first call and shared afterwards. The lambdas capture nothing, which is what lets
// them convert to the plain function pointer Setter.
const std::map<std::string, Setter>& Setters() {
  static const std::map<std::string, Setter> setters = {
      {"money", [](Slot& s, const std::string& v) { s.SetMoney(Number(v)); }},
      {"difficulty",
       [](Slot& s, const std::string& v) {
         // The game knows three skill levels.
         const std::int32_t difficulty = Number(v);
         if (difficulty < 0 || difficulty > 2) throw Error("difficulty must be 0, 1 or 2, not " + v);
         s.SetDifficulty(difficulty);
       }},
      {"current_car",
       [](Slot& s, const std::string& v) {
         const std::int32_t car = Number(v);
         if (const auto refusal = CarNumberRefusal(car)) throw Error(*refusal);
         s.SetCurrentCar(car);
       }},
      {"current_race",
       [](Slot& s, const std::string& v) {
         const std::int32_t race = Number(v);
         if (const auto refusal = RaceNumberRefusal(race)) throw Error(*refusal);
         // Players count races from 1 and the record from 0, so race 1 is stored as 0. The check
         // above works on the player's number and has to come before the subtraction.
         s.SetCurrentRace(race - 1);
       }},
      {"mission", [](Slot& s, const std::string& v) { s.SetMissionEnabled(OnOff(v, "mission")); }},
      {"game_completed", [](Slot& s, const std::string& v) { s.SetGameCompleted(OnOff(v, "game_completed")); }},
      {"armor", [](Slot& s, const std::string& v) { SetLevelValue(s, Level::kArmor, v); }},
      {"power", [](Slot& s, const std::string& v) { SetLevelValue(s, Level::kPower, v); }},
      {"offense", [](Slot& s, const std::string& v) { SetLevelValue(s, Level::kOffense, v); }},
      {"armor_max", [](Slot& s, const std::string& v) { SetLevelValue(s, Level::kArmorMax, v); }},
      {"power_max", [](Slot& s, const std::string& v) { SetLevelValue(s, Level::kPowerMax, v); }},
      {"offense_max", [](Slot& s, const std::string& v) { SetLevelValue(s, Level::kOffenseMax, v); }},
      {"bought_cars",
       [](Slot& s, const std::string& v) {
         const std::vector<std::int32_t> cars = NumberList(v);
         // The list is checked as a whole before anything of it is stored.
         if (const auto refusal = BoughtCarListRefusal(cars)) throw Error(*refusal);
         s.SetBoughtCars(cars);
       }},
      {"player",
       [](Slot& s, const std::string& v) {
         const std::u16string name = TrimPlayerName(FromUtf8(v));
         StorePlayerName(s, name);
       }},
  };
  return setters;
}

}  // namespace

// These keys must match those in Setters. One missing here is silently ignored in JSON, and one
// missing there is refused by ApplySettings as unknown. The order is also the order in which
// settings from JSON are applied, whatever order the object has.
const std::vector<std::string>& SettingKeys() {
  static const std::vector<std::string> keys = {"money",     "difficulty", "current_car", "current_race",
                                                "mission",   "armor",      "power",       "offense",
                                                "armor_max", "power_max",  "offense_max", "bought_cars",
                                                "player",    "game_completed"};
  return keys;
}

std::vector<std::string> SettingsFromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) throw Error("The JSON to set is no object of keys and values, as show --json prints");
  std::vector<std::string> settings;
  for (const std::string& key : SettingKeys()) {
    // Going by the known keys lets the full output of show --json be given back: entries such as
    // slot, date or labels are passed over.
    if (!json.contains(key)) continue;
    const auto& value = json[key];
    std::string text;
    if (value.is_boolean()) {
      text = value.get<bool>() ? "true" : "false";
    } else if (value.is_number_integer()) {
      text = std::to_string(value.get<std::int64_t>());
    } else if (value.is_string()) {
      text = value.get<std::string>();
    } else if (value.is_array()) {
      // The list [3,7] becomes "3,7". An empty one leaves the text empty, so "bought_cars="
      // reaches NumberList as a list without entries.
      for (const auto& item : value) {
        if (!item.is_number_integer()) throw Error(key + " must be a list of whole numbers");
        text += (text.empty() ? "" : ",") + std::to_string(item.get<std::int64_t>());
      }
    } else {
      throw Error(key + " has a value of a kind set does not take: " + value.dump());
    }
    settings.push_back(key + "=" + text);
  }
  return settings;
}

bool OnOff(const std::string& value, const std::string& what) {
  // What show --json prints (true, false), and the words people type.
  for (const char* yes : {"true", "on", "1"}) {
    if (value == yes) return true;
  }
  for (const char* no : {"false", "off", "0"}) {
    if (value == no) return false;
  }
  throw Error(what + " must be true or false (on or off, 1 or 0), not '" + value + "'");
}

// Settings are applied in the order given, so a key named twice is set twice. The first failure
// ends the run by exception, and the changed slot is returned only if every setting went through.
Slot ApplySettings(Slot slot, const std::vector<std::string>& settings) {
  for (const std::string& setting : settings) {
    // Only the first '=' divides, so "player=A=B" sets the name "A=B".
    const std::size_t equals = setting.find('=');
    if (equals == std::string::npos) throw UsageError("'" + setting + "' is no key=value setting");
    const std::string key = setting.substr(0, equals);
    const auto setter = Setters().find(key);
    if (setter == Setters().end()) throw UsageError("Unknown key '" + key + "'");
    try {
      setter->second(slot, setting.substr(equals + 1));
    } catch (const ConversionError& e) {
      // Only conversion errors get the key in front, because the conversion sees just the value;
      // errors of other types pass unchanged.
      throw ConversionError(key + ": " + e.what());  // which of several values it was
    }
  }
  return slot;
}

}  // namespace sw2::cli
