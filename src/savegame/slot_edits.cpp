#include "savegame/slot_edits.h"

#include "savegame/slot_record.h"

namespace sw2 {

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
  return "A slot holds at most 60 bought cars, but the list has " + std::to_string(count) + ". Remove " +
         std::to_string(count - capacity) + " of them, then patch again.";
}

}  // namespace sw2
