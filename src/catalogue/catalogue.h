#pragma once
// The car and race lists the program carries, the two-digit keys that tie a list item to a
// number in the savegame, and what picking an item in the car or race box leads to.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw2 {

// The items of the TEXT resource `name` ("Cars": 53 items, "Races": 40 items), one per line.
// CR LF, a lone CR and a lone LF each end a line; a break at the very end adds no empty
// item. Every call reads the resource anew and gives the same items.
// Throws ResourceNotFoundError for a list the program does not carry.
std::vector<std::u16string> LoadCatalogue(std::string_view name);

// The lines of a list's bytes, one byte per character, split as LoadCatalogue splits them.
std::vector<std::u16string> SplitCatalogueLines(std::string_view bytes);

// The key of a list item or a typed text: its first two characters, or the whole text when
// it is shorter.
std::u16string CatalogueKey(const std::u16string& text);

// The number an item or typed text stands for: its key read with the one text-to-integer
// conversion. Throws ConversionError for a key that is no number (e.g. "Un").
std::int32_t CatalogueKeyNumber(const std::u16string& text);

// The key of a number: its decimal text, with a leading zero when that is one character
// long (7 gives "07"; 10, 123 and -1 stay as they are).
std::u16string NumberToKey(std::int32_t number);

// The item of `carItems` whose key is exactly `key` (the first such item), or
// "Unknown car <key>" when there is none, e.g. while the list is not loaded yet.
std::u16string GetCarLabel(const std::vector<std::u16string>& carItems, const std::u16string& key);

// GetCarLabel with the key of `number`: 0 gives "00 Eagle 3", 53 gives "Unknown car <53>".
std::u16string GetCarLabel(const std::vector<std::u16string>& carItems, std::int32_t number);

// The list position of the one car that has no preview picture.
inline constexpr int kCarWithoutPicture = 39;

// What the window does after the car box changed.
struct CarFollowUp {
  // The number of the car, read from the key of the box text.
  std::int32_t number;
  // The JPEG resource to show ("Car" + the key as typed, so "9" asks for "Car9"), or none:
  // then the picture is cleared.
  std::optional<std::string> pictureName;
};

// The follow-up of the car box showing `boxText` with `selectedIndex` picked (-1 for none):
// nothing for an empty text. Throws ConversionError when the key is not a number
// ("''7x'' is not a valid integer value").
std::optional<CarFollowUp> FollowSelectedCar(const std::u16string& boxText, int selectedIndex);

// What the window does after the race box changed.
struct RaceFollowUp {
  // Every fourth race is a mission; picking one ticks the mission box.
  bool tickMission;
  // The JPEG resource to show: "Race" + the key of the race number less one, because the
  // pictures count from RACE00 while the races count from 01.
  std::string pictureName;
};

// The follow-up of the race box showing `boxText`: nothing for an empty text. Throws
// ConversionError when the key is not a number.
std::optional<RaceFollowUp> FollowSelectedRace(const std::u16string& boxText);

}  // namespace sw2
