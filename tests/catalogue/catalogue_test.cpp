// The car and race lists, their keys and labels, and what a pick in a box leads to.
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/named_resources.h"
#include "util/utils.h"

namespace sw2 {
namespace {

std::string Utf8(const std::u16string& text) { return ToUtf8(text); }

// The last number follows from the count and the first: 53 cars from 0 end at 52, 40 races from 1
// end at 40. A car's index is therefore its number, while a race's index is one lower.
TEST(LoadCatalogue, CarsAndRacesHoldEveryItemInKeyOrder) {
  struct ListCase {
    const char* name;
    std::size_t count;
    int firstNumber;
    const char* first;
    const char* last;
  };
  for (const ListCase& list : {ListCase{"Cars", 53, 0, "00 Eagle 3", "52 HellRod"},
                               ListCase{"Races", 40, 1, "01 Nice Beaver", "40 Mission : Carpocalypse Now!"}}) {
    SCOPED_TRACE(list.name);
    // However often it is loaded, no item is added or lost.
    for (int load = 0; load < 3; ++load) {
      const std::vector<std::u16string> items = LoadCatalogue(list.name);
      // Fatal on a mismatch, because front() and back() must not be called on an empty list.
      ASSERT_EQ(items.size(), list.count);
      EXPECT_EQ(Utf8(items.front()), list.first);
      EXPECT_EQ(Utf8(items.back()), list.last);
      for (std::size_t i = 0; i < items.size(); ++i) {
        // Each item is keyed by its number, followed by a blank and a name.
        EXPECT_EQ(CatalogueKey(items[i]), NumberToKey(list.firstNumber + static_cast<int>(i))) << Utf8(items[i]);
        // More than three characters means that something follows the two digits and the blank; it
        // also makes reading index 2 below valid.
        ASSERT_GT(items[i].size(), 3u);
        EXPECT_EQ(items[i][2], u' ');
      }
    }
  }
  const std::vector<std::u16string> cars = LoadCatalogue("Cars");
  EXPECT_EQ(Utf8(cars[5]), "05 Lamb O'Genie");
  EXPECT_EQ(Utf8(cars[39]), "39 Digga");
  // Races count from 1, so index 26 holds race 27.
  const std::vector<std::u16string> races = LoadCatalogue("Races");
  EXPECT_EQ(Utf8(races[26]), "27 Roll Up, Roll Over...");
  EXPECT_EQ(Utf8(races[28]), "29 Sheik, Rattle & Roll");
}

// Looks at the raw resource instead of the split items, since the splitter also accepts other line
// breaks and would hide a stray CR or LF.
TEST(LoadCatalogue, ListBytesArePlainAsciiLinesEndingInCrLf) {
  for (const auto& [name, lines] : {std::pair<const char*, int>{"Cars", 53}, {"Races", 40}}) {
    SCOPED_TRACE(name);
    const std::span<const std::uint8_t> bytes = FindResource("TEXT", name);
    // The sizes are unsigned, so size() - 2 would wrap around on a shorter resource.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_NE(bytes[0], 0xEF) << "no byte order mark";
    EXPECT_EQ(bytes[bytes.size() - 2], '\r');
    EXPECT_EQ(bytes[bytes.size() - 1], '\n');
    int lineEnds = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::uint8_t c = bytes[i];
      if (c == '\r') {
        ASSERT_LT(i + 1, bytes.size());
        EXPECT_EQ(bytes[i + 1], '\n') << "CR without LF at " << i;
        // Only the CR is counted, so a CR LF pair makes one line. With the file ending in CR LF,
        // the line ends equal the items: 53 and 40.
        ++lineEnds;
      } else if (c == '\n') {
        EXPECT_EQ(bytes[i - 1], '\r') << "LF without CR at " << i;
      } else {
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int{c} << " at " << i;
      }
    }
    EXPECT_EQ(lineEnds, lines);
  }
}

TEST(LoadCatalogue, UnknownListIsNotFound) {
  // FAIL leaves the test when nothing is thrown; an exception of another type passes the handler
  // and fails the test too.
  try {
    LoadCatalogue("Boats");
    FAIL() << "no error";
  } catch (const ResourceNotFoundError& e) {
    EXPECT_STREQ(e.what(), "Resource Boats not found");
  }
}

TEST(SplitCatalogueLines, EveryKindOfLineBreakEndsALine) {
  struct SplitCase {
    std::string bytes;
    std::vector<std::u16string> lines;
  };
  // CR LF is one break, but LF CR is two, so "a\n\rb" has an empty line in the middle. In
  // "a\r\r\n" the first CR ends "a" and the CR LF ends an empty line. A break at the very end
  // opens no further line, and a last line without one still counts. Blanks and tabs stay, and the
  // byte E9 becomes U+00E9.
  const SplitCase cases[] = {
      {"", {}},
      {"a", {u"a"}},
      {"a\r\nb\r\n", {u"a", u"b"}},
      {"a\r\nb", {u"a", u"b"}},
      {"a\rb\nc", {u"a", u"b", u"c"}},
      {"a\r\n\r\nb\r\n", {u"a", u"", u"b"}},
      {"a\n\rb", {u"a", u"", u"b"}},
      {"\r\n", {u""}},
      {"a\r\r\n", {u"a", u""}},
      {" x \tY\xE9\r\n", {u" x \tY\u00E9"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitCatalogueLines(c.bytes), c.lines) << "bytes: " << testing::PrintToString(c.bytes);
  }
}

// A key is the first two characters of a text, or the whole text when it is shorter, so "5" stays
// "5" and does not become "05".
TEST(CatalogueKeys, KeysOfTextsAndNumbers) {
  EXPECT_EQ(CatalogueKey(u"05 Lamb O'Genie"), u"05");
  EXPECT_EQ(CatalogueKey(u"5"), u"5");
  EXPECT_EQ(CatalogueKey(u""), u"");

  // Numbers are padded with a zero to two characters and never cut: 7 gives "07" and 123 stays.
  // The sign counts as a character, so -1 gets no zero.
  const std::pair<std::int32_t, std::u16string> numbers[] = {
      {0, u"00"}, {7, u"07"}, {9, u"09"}, {10, u"10"}, {52, u"52"}, {123, u"123"}, {-1, u"-1"}, {-5, u"-5"}, {-12, u"-12"},
  };
  for (const auto& [number, key] : numbers) EXPECT_EQ(NumberToKey(number), key) << number;
}

TEST(GetCarLabel, NumbersAndTypedKeys) {
  const std::vector<std::u16string> cars = LoadCatalogue("Cars");
  // A number is looked up by its padded key: 5 finds "05 Lamb O'Genie". 53 is one past the last
  // car, so its key ends up in the fallback text.
  const std::pair<std::int32_t, const char*> byNumber[] = {
      {0, "00 Eagle 3"},         {5, "05 Lamb O'Genie"},     {39, "39 Digga"},
      {52, "52 HellRod"},        {53, "Unknown car <53>"},  {100, "Unknown car <100>"},
      {-1, "Unknown car <-1>"}, {-5, "Unknown car <-5>"},
  };
  for (const auto& [number, label] : byNumber) EXPECT_EQ(Utf8(GetCarLabel(cars, number)), label) << number;

  // A typed key is taken as it stands and must equal an item's key exactly. "5" does not find car
  // 05, and "052" matches neither "05" nor "52".
  const std::pair<std::u16string, const char*> byKey[] = {
      {u"05", "05 Lamb O'Genie"}, {u"5", "Unknown car <5>"}, {u"", "Unknown car <>"}, {u"052", "Unknown car <052>"},
  };
  for (const auto& [key, label] : byKey) EXPECT_EQ(Utf8(GetCarLabel(cars, key)), label) << Utf8(key);
}

// The fallback shows the padded key, not the plain number: 0 gives "Unknown car <00>".
TEST(GetCarLabel, BeforeTheListIsLoadedEveryNumberFallsBack) {
  for (const std::int32_t number : {0, 5, 52, -1}) {
    EXPECT_EQ(GetCarLabel({}, number), u"Unknown car <" + NumberToKey(number) + u">");
  }
}

TEST(GetCarLabel, FirstItemWithExactlyTheKeyWins) {
  // The order matters: "AB" has to pass over "ab lower", which differs in case, and stop at "AB
  // upper" before reaching "AB again".
  const std::vector<std::u16string> items = {u"ab lower", u"AB upper", u"7", u"AB again", u"07 seven"};
  EXPECT_EQ(GetCarLabel(items, u"AB"), u"AB upper");
  EXPECT_EQ(GetCarLabel(items, u"ab"), u"ab lower");
  EXPECT_EQ(GetCarLabel(items, u"Ab"), u"Unknown car <Ab>");
  // An item shorter than a key is its own key.
  EXPECT_EQ(GetCarLabel(items, u"7"), u"7");
  // As a number, 7 becomes the key "07", so it passes over the item "7" that the typed key found.
  EXPECT_EQ(GetCarLabel(items, 7), u"07 seven");
}

TEST(FollowSelectedCar, NumberAndPictureOfThePick) {
  struct CarCase {
    std::u16string boxText;
    int selectedIndex;
    std::int32_t number;
    std::optional<std::string> pictureName;
  };
  // The number comes from the text's key and the picture name from that number, padded as in the
  // lists. The selected index makes a difference only for car 39: picked at index 39 it has no
  // picture, while typed with index -1 it still gives "Car39". Numbers outside the list are not
  // refused, so 53 gives "Car53".
  const CarCase cases[] = {
      {u"00 Eagle 3", 0, 0, "Car00"},
      {u"05 Lamb O'Genie", 5, 5, "Car05"},
      {u"52 HellRod", 52, 52, "Car52"},
      // The car without a picture clears it.
      {u"39 Digga", 39, 39, std::nullopt},
      // Only the picked position decides that, not the typed number.
      {u"39", -1, 39, "Car39"},
      // The picture follows the number, also typed without its leading zero.
      {u"9", -1, 9, "Car09"},
      {u" 7", -1, 7, "Car07"},
      {u"53", -1, 53, "Car53"},
      {u"-1", -1, -1, "Car-1"},
  };
  for (const CarCase& c : cases) {
    SCOPED_TRACE(Utf8(c.boxText));
    const std::optional<CarFollowUp> followUp = FollowSelectedCar(c.boxText, c.selectedIndex);
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(followUp.has_value());
    EXPECT_EQ(followUp->number, c.number);
    EXPECT_EQ(followUp->pictureName, c.pictureName);
  }
  // An empty text leads to no follow-up at all, even with index 39 selected; that differs from a
  // follow-up without a picture.
  EXPECT_FALSE(FollowSelectedCar(u"", -1).has_value());
  EXPECT_FALSE(FollowSelectedCar(u"", 39).has_value());
}

TEST(FollowSelectedRace, MissionTickAndPictureOfThePick) {
  struct RaceCase {
    std::u16string boxText;
    bool tickMission;
    std::string pictureName;
  };
  // Picture numbers are one lower than race numbers: "04" gives "Race03", and "00" gives "Race-1".
  // The tick is expected where the number is a multiple of four, here 4, 12, 40, 0 and -4. It does
  // not depend on the word "Mission", as "00" and "-4" are ticked without it.
  const RaceCase cases[] = {
      {u"01 Nice Beaver", false, "Race00"},
      {u"04 Mission : Boulder Dash", true, "Race03"},
      {u"12 Mission : Outbreak!", true, "Race11"},
      {u"13 Piste Off", false, "Race12"},
      {u"40 Mission : Carpocalypse Now!", true, "Race39"},
      {u"00", true, "Race-1"},
      {u"41", false, "Race40"},
      {u"-4", true, "Race-5"},
      {u"-3", false, "Race-4"},
      {u"5", false, "Race04"},
  };
  for (const RaceCase& c : cases) {
    SCOPED_TRACE(Utf8(c.boxText));
    const std::optional<RaceFollowUp> followUp = FollowSelectedRace(c.boxText);
    ASSERT_TRUE(followUp.has_value());
    EXPECT_EQ(followUp->tickMission, c.tickMission);
    EXPECT_EQ(followUp->pictureName, c.pictureName);
  }
  EXPECT_FALSE(FollowSelectedRace(u"").has_value());
}

TEST(FollowSelected, KeyThatIsNoNumberRaisesTheConversionError) {
  // Only the two-character key is converted, so "7x Whatever" is reported as "7x". The doubled
  // apostrophes are part of the expected message.
  const std::pair<std::u16string, const char*> cases[] = {
      {u"7x Whatever", "''7x'' is not a valid integer value"},
      {u"7x", "''7x'' is not a valid integer value"},
      {u"ab", "''ab'' is not a valid integer value"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(Utf8(text));
    try {
      // Index 7 is a valid position, yet it must not stand in for the unreadable key.
      FollowSelectedCar(text, 7);
      // Unlike FAIL, this does not leave the test, so the race half below still runs for the same
      // text.
      ADD_FAILURE() << "car: no error";
    } catch (const ConversionError& e) {
      EXPECT_STREQ(e.what(), message);
    }
    try {
      FollowSelectedRace(text);
      ADD_FAILURE() << "race: no error";
    } catch (const ConversionError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

}  // namespace
}  // namespace sw2
