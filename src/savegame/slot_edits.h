#pragma once
// The checks every way of editing a slot shares (the window, the command line), with the
// texts the player is shown when a value does not fit the record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sw2 {

// A rename's answer without the blanks and control characters (codes 32 and below) at either end.
std::u16string TrimPlayerName(std::u16string_view answer);

// Why a trimmed name cannot be stored, or nothing: "Name is too long!" for 12 characters or
// more, "Empty name entered, please type one" for none.
std::optional<std::string> PlayerNameRefusal(std::u16string_view name);

// Why a list of `count` bought cars cannot be stored (a slot holds 60), or nothing.
std::optional<std::string> BoughtCarsRefusal(std::size_t count);

}  // namespace sw2
