#pragma once
// `set N key=value...`: the keys the editor writes, each value read the way the editor reads its
// boxes, applied to a copy of the slot. Every value is checked before the slot is touched.
#include <stdexcept>
#include <string>
#include <vector>

#include "savegame/slot.h"

namespace sw2::cli {

// A setting the command line does not know, or a value that is neither on nor off: a usage
// mistake, not a problem of the savegame.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The keys `set` takes, for the help text.
const std::vector<std::string>& SettingKeys();

// `slot` with every "key=value" applied, in order. Numbers go through the editor's one
// text-to-integer conversion (its error text on failure); `current_race` is a race number
// 1..40 (stored minus 1), `bought_cars` a comma list of car numbers (60 at most), `player` a
// name trimmed as a rename trims it, `mission` and `game_completed` "on" or "off".
// Raises UsageError for an unknown key or a text without "=", Error for a value that does not fit.
Slot ApplySettings(Slot slot, const std::vector<std::string>& settings);

// "on" or "off"; anything else is a UsageError naming `what`.
bool OnOff(const std::string& value, const std::string& what);

}  // namespace sw2::cli
