/*
 * Decides whether values meant for a slot record fit it, and words the refusal the player reads.
 * Each check gives an empty optional when the value passes, and the wider checks call the narrower
 * ones first, so the first failure is the one reported. Only StorePlayerName changes a slot, and
 * it runs its check before touching a byte. No state is kept between calls.
 */
#include "savegame/slot_edits.h"

#include <cstdio>

#include "platform/errors.h"
#include "savegame/slot_record.h"
#include "util/game_text.h"
#include "util/utils.h"

namespace sw2 {

// Blanks inside the name stay: "  Max P " becomes "Max P". An answer of blanks alone becomes
// empty, which PlayerNameRefusal then turns down.
std::u16string TrimPlayerName(std::u16string_view answer) {
  while (!answer.empty() && answer.front() <= 32) answer.remove_prefix(1);
  while (!answer.empty() && answer.back() <= 32) answer.remove_suffix(1);
  return std::u16string(answer);
}

std::optional<std::string> PlayerNameRefusal(std::u16string_view name) {
  if (name.size() > static_cast<std::size_t>(PlayerNameLength)) return "Name is too long!";
  if (name.empty()) return "Empty name entered, please type one";
  return std::nullopt;
}

std::optional<std::string> BoughtCarsRefusal(std::size_t count) {
  const auto capacity = static_cast<std::size_t>(BoughtCarCapacity);
  if (count <= capacity) return std::nullopt;
  // The subtraction cannot wrap, as count is above capacity here: 63 cars give "Remove 3 of them".
  return "A slot holds at most 60 bought cars, but the list has " + std::to_string(count) + ". Remove " +
         std::to_string(count - capacity) + " of them, then patch again.";
}

std::u16string GameTextAt(const Slot& slot, std::int32_t offset, std::int32_t width) {
  std::string bytes;
  for (std::int32_t i = 0; i < width; ++i) {
    const std::uint8_t byte = slot.Byte(offset + i);
    // A name of the full 11 bytes has no 0 byte after it, so the width must end the loop as well.
    if (byte == 0) break;
    bytes.push_back(static_cast<char>(byte));
  }
  return DecodeGameText(bytes);
}

std::u16string PlayerNameText(const Slot& slot) { return GameTextAt(slot, PlayerName, PlayerNameLength); }

std::optional<std::string> StorablePlayerNameRefusal(std::u16string_view name) {
  if (auto refusal = PlayerNameRefusal(name)) return refusal;
  // ESC, TAB, CR, BEL and the like would be stored as they are and sent to whatever shows the
  // name (a terminal runs ESC sequences); the game's own entry takes none of them.
  for (const char16_t c : name) {
    if (c < 0x20 || c == 0x7F) {
      char codePoint[16];
      std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(c));
      return std::string("A name cannot hold the control character ") + codePoint + ".";
    }
  }
  // Reached only without control characters, so a name holding both kinds is refused for the
  // control character, wherever it stands.
  const std::optional<char32_t> letter = FirstUnstorableCharacter(name);
  if (!letter) return std::nullopt;
  char codePoint[16];
  std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(*letter));
  // The letter itself as UTF-8 (a surrogate pair as one character).
  std::u16string utf16;
  // Above U+FFFF one UTF-16 unit is too small. U+1F600 less 0x10000 is 0xF600, which splits into
  // D83D and DE00.
  if (*letter >= 0x10000) {
    utf16 = {static_cast<char16_t>(0xD800 + ((*letter - 0x10000) >> 10)),
             static_cast<char16_t>(0xDC00 + ((*letter - 0x10000) & 0x3FF))};
  } else {
    utf16 = {static_cast<char16_t>(*letter)};
  }
  return "The game cannot store the letter " + ToUtf8(utf16) + " (" + codePoint + ") in a name.";
}

void StorePlayerName(Slot& slot, std::u16string_view name) {
  // This check also makes the dereference below valid: a name that has no encoding has thrown by
  // then. Blanks at the ends pass it and are stored, so callers trim first.
  if (const auto refusal = StorablePlayerNameRefusal(name)) throw Error(*refusal);
  // One character per byte, which Slot::SetPlayerName stores as it is.
  slot.SetPlayerName(FromLatin1(*EncodeGameText(name)));
}

std::optional<std::string> CarNumberRefusal(std::int32_t car) {
  if (car >= 0 && car < CarCount) return std::nullopt;
  return "There is no car " + std::to_string(car) + ": the cars are numbered 0 to " + std::to_string(CarCount - 1) + ".";
}

std::optional<std::string> RaceNumberRefusal(std::int64_t raceNumber) {
  if (raceNumber >= 1 && raceNumber <= RaceCount) return std::nullopt;
  return "There is no race " + std::to_string(raceNumber) + ": the races are numbered 1 to " +
         std::to_string(RaceCount) + ".";
}

std::optional<std::string> BoughtCarListRefusal(std::span<const std::int32_t> cars) {
  // The length goes first: 61 cars with an unknown one among them get the length text. An empty
  // list and repeated cars pass.
  if (auto refusal = BoughtCarsRefusal(cars.size())) return refusal;
  for (const std::int32_t car : cars) {
    if (auto refusal = CarNumberRefusal(car)) return refusal;
  }
  return std::nullopt;
}

std::u16string DeleteSlotQuestion(std::int32_t slotNumber, std::u16string_view playerName) {
  return u"Delete slot " + FromUtf8(std::to_string(slotNumber)) + u" > " + std::u16string(playerName) +
         u"?\r\n\r\n\"Restore an earlier copy...\" brings it back.";
}

}  // namespace sw2
