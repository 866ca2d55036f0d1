#pragma once
// `set N key=value...`: the keys the editor writes, each value read the way the editor reads its
// boxes, applied to a copy of the slot. Every value is checked before the slot is touched.
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "savegame/slot.h"

namespace sw2::cli {

// A command, setting, option or slot number the command line cannot make sense of: a usage
// mistake (exit status 2), not a value refused (status 1).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The keys `set` takes, for the help text.
const std::vector<std::string>& SettingKeys();

// `slot` with every "key=value" applied, in order. Numbers go through the editor's one
// text-to-integer conversion (its error text on failure); `current_race` is a race number
// 1..40 (stored minus 1), `current_car` a car number 0..52, `bought_cars` a comma list of car
// numbers 0..52 (60 at most), `player` a name trimmed as a rename trims it and stored in the
// game's code page, `mission` and `game_completed` a truth value (OnOff). The checks and their
// texts are the editor's own (savegame/slot_edits.h).
// Raises UsageError for an unknown key or a text without "=", Error for a value refused.
Slot ApplySettings(Slot slot, const std::vector<std::string>& settings);

// The key=value settings in `json`, an object as `show --json` prints it: every key `set`
// takes, in the order of SettingKeys(); the keys it does not take (slot, date, newest,
// races_finished, labels, ...) are passed over, since they describe the slot rather than set it.
// A value of the wrong kind (a text for money) is refused with an Error naming the key.
std::vector<std::string> SettingsFromJson(const nlohmann::ordered_json& json);

// true for "true", "on" or "1", false for "false", "off" or "0"; anything else is refused with
// an Error naming `what`.
bool OnOff(const std::string& value, const std::string& what);

}  // namespace sw2::cli
