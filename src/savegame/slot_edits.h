#pragma once
// The checks every way of editing a slot shares (the window, the command line), with the
// texts the player is shown when a value does not fit the record.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "savegame/slot.h"

namespace sw2 {

// A rename's answer without the blanks and control characters (codes 32 and below) at either end.
std::u16string TrimPlayerName(std::u16string_view answer);

// Why a trimmed name cannot be stored, or nothing: "Name is too long!" for 12 characters or
// more, "Empty name entered, please type one" for none.
std::optional<std::string> PlayerNameRefusal(std::u16string_view name);

// Why a list of `count` bought cars cannot be stored (a slot holds 60), or nothing.
std::optional<std::string> BoughtCarsRefusal(std::size_t count);

// ---- player names in the game's code page (util/game_text.h) ----

// The player name of `slot` as the game shows it: its bytes decoded as Windows-1252, so byte
// 0x80 is "€". Slot::PlayerName() gives byte b as character b instead.
std::u16string PlayerNameText(const Slot& slot);
// The same for any text field of the record (`SavedDate`, `SavedTime`).
std::u16string GameTextAt(const Slot& slot, std::int32_t offset, std::int32_t width);

// PlayerNameRefusal, and then, for a name of a fitting length, why it cannot be stored: "A name
// cannot hold the control character U+001B." for its first control character (below U+0020,
// or U+007F), "The game cannot store the letter Ł (U+0141) in a name." for its first character
// outside Windows-1252. Nothing when it can be stored. The one rule for every rename: the
// window's and the command line's `player=`.
std::optional<std::string> StorablePlayerNameRefusal(std::u16string_view name);

// Stores `name` (trimmed, refused by nothing above) in `slot` as the game's bytes, 0-padded to
// 11. Raises Error with StorablePlayerNameRefusal's text, changing nothing, for a name it
// refuses.
void StorePlayerName(Slot& slot, std::u16string_view name);

// ---- the car and race numbers the game knows ----

// The game's cars are numbered 0 to 52, its races 1 to 40 (stored as 0 to 39).
inline constexpr std::int32_t CarCount = 53;

// "There is no car 999: the cars are numbered 0 to 52." for a car number outside the game's
// list, or nothing.
std::optional<std::string> CarNumberRefusal(std::int32_t car);
// "There is no race 41: the races are numbered 1 to 40." for a race number (not an index)
// outside the game's list, or nothing.
std::optional<std::string> RaceNumberRefusal(std::int64_t raceNumber);
// BoughtCarsRefusal for the list's length, then CarNumberRefusal for its first unknown car.
std::optional<std::string> BoughtCarListRefusal(std::span<const std::int32_t> cars);

// ---- questions ----

// The question before a slot is deleted, with Yes as the answer to offer first:
// "Delete slot 3 > Max?", a blank line, and that "Restore an earlier copy..." brings it back
// (a copy of the savegame is kept just before every delete). Lines end in CR LF.
std::u16string DeleteSlotQuestion(std::int32_t slotNumber, std::u16string_view playerName);

}  // namespace sw2
