/*
 * Splits an embedded text into list items and works out from a box's text which picture to show.
 * Items are tied to numbers by their leading key alone, so the label lookup and both follow-ups go
 * through CatalogueKey and NumberToKey. Nothing is cached here, and the follow-ups work from the
 * box text without consulting the loaded lists.
 */
#include "catalogue/catalogue.h"

#include <cstddef>
#include <span>

#include "platform/named_resources.h"
#include "util/integer_conversion.h"
#include "util/utils.h"
#include "util/vbs.h"

namespace sw2 {
std::vector<std::u16string> SplitCatalogueLines(std::string_view bytes) {
  std::vector<std::u16string> items;
  std::size_t lineStart = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    // An empty line in the middle still becomes an empty item, so later items keep their
    // positions.
    items.push_back(FromLatin1(bytes.substr(lineStart, i - lineStart)));
    ++i;
    // Takes CR LF as one break: "a\r\nb" gives two items, not three.
    if (c == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
    lineStart = i;
  }
  if (lineStart < bytes.size()) items.push_back(FromLatin1(bytes.substr(lineStart)));
  return items;
}

std::vector<std::u16string> LoadCatalogue(std::string_view name) {
  const std::span<const std::uint8_t> bytes = FindResource("TEXT", name);
  return SplitCatalogueLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::u16string CatalogueKey(const std::u16string& text) { return LeftChars(text, 2); }

std::int32_t CatalogueKeyNumber(const std::u16string& text) { return StrToInt(CatalogueKey(text)); }

std::u16string NumberToKey(std::int32_t number) {
  return PadLeft(FromUtf8(std::to_string(number)), u'0', 2);
}

std::u16string GetCarLabel(const std::vector<std::u16string>& carItems, const std::u16string& key) {
  for (const std::u16string& item : carItems) {
    // Compared as text, not as numbers: key "9" does not match an item starting "09".
    if (CatalogueKey(item) == key) return item;
  }
  return u"Unknown car <" + key + u">";
}

std::u16string GetCarLabel(const std::vector<std::u16string>& carItems, std::int32_t number) {
  return GetCarLabel(carItems, NumberToKey(number));
}

std::optional<CarFollowUp> FollowSelectedCar(const std::u16string& boxText, int selectedIndex) {
  if (boxText.empty()) return std::nullopt;
  const std::u16string key = CatalogueKey(boxText);
  CarFollowUp followUp{StrToInt(key), std::nullopt};
  // Named after the number, so "9" typed without its leading zero shows the picture of the car
  // "09" that the patch writes.
  if (selectedIndex != kCarWithoutPicture) followUp.pictureName = "Car" + ToUtf8(NumberToKey(followUp.number));
  return followUp;
}

std::optional<RaceFollowUp> FollowSelectedRace(const std::u16string& boxText) {
  if (boxText.empty()) return std::nullopt;
  const std::int32_t number = CatalogueKeyNumber(boxText);
  // Text starting "08" gives 8 % 4 == 0, so the mission is ticked, and the picture is "Race07".
  return RaceFollowUp{number % 4 == 0, "Race" + ToUtf8(NumberToKey(number - 1))};
}

}  // namespace sw2
