// The rules the windows' widgets follow: completion of typed text, the upgrade fields, and
// shortening a status text in its middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "editor/middle_shortening.h"
#include "editor/typed_completion.h"
#include "editor/upgrade_field.h"

namespace sw2 {
namespace {

// No money item begins with the text of another, so one typed digit can settle the choice: "2"
// fits the last item alone.
const std::vector<std::u16string> kMoneyItems{u"65536", u"16777216", u"2130706432"};
// The order matters to the tests: "05" begins both the third and the fourth item, and the earlier
// one is expected to win.
const std::vector<std::u16string> kCarItems{u"01 Eagle R", u"04 Annihilator", u"05 Lamb O'Genie",
                                            u"05b Lamb Spare", u"50 Fifty"};

// An item is offered when the caret stands at the end of the text and the item begins with that
// text, letter case aside. With "2" and the caret at 1, the third money item fills the field; with
// "2x" and the caret still at 1, nothing is offered.
TEST(TypedCompletion, CompletesOnlyAtTheEnd) {
  struct Case {
    const char* what;
    std::vector<std::u16string> items;
    std::u16string text;
    std::size_t caret;
    int item;  // -1: no completion
    // For a case with item -1 this and markedFrom are placeholders that are not compared.
    std::u16string shown;
    // Where the filled-in part begins, counted in UTF-16 units. It equals the length typed, so
    // "65536" typed whole gives 5, the end of the text, and nothing is marked.
    std::size_t markedFrom;
  };
  const Case cases[] = {
      {"a digit completes to the item", kMoneyItems, u"2", 1, 2, u"2130706432", 1},
      {"the first of several items", kCarItems, u"0", 1, 0, u"01 Eagle R", 1},
      {"a second key narrows to the first match", kCarItems, u"05", 2, 2, u"05 Lamb O'Genie", 2},
      {"a whole item typed marks nothing", kMoneyItems, u"65536", 5, 0, u"65536", 5},
      {"letter case ignored, the item's text shown", {u"Annie", u"Eagle R"}, u"ea", 2, 1, u"Eagle R", 2},
      {"Latin-1 letters fold too", {u"Ärger"}, u"är", 2, 0, u"Ärger", 2},
      {"text beginning no item stays", kCarItems, u"7x", 2, -1, u"", 0},
      {"the filled-in part replaced by a key that fits no item", kMoneyItems, u"23", 2, -1, u"", 0},
      {"typing in the middle never completes", kMoneyItems, u"2x", 1, -1, u"", 0},
      {"an empty field", kMoneyItems, u"", 0, -1, u"", 0},
      {"a box without items", {}, u"2", 1, -1, u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Completion> completion = CompleteTyped(c.items, c.text, c.caret);
    // An assertion that ends the test on failure, because the lines below dereference the
    // completion.
    ASSERT_EQ(completion.has_value(), c.item >= 0);
    if (!completion) continue;
    EXPECT_EQ(completion->item, c.item);
    EXPECT_EQ(completion->text, c.shown);
    EXPECT_EQ(completion->markedFrom, c.markedFrom);
  }
}

// Unlike completion, this lookup wants the whole text to match: "Eagl" finds nothing although it
// begins "Eagle". Letter case is ignored and the first match wins, so "EAGLE" gives 2, not the
// exact spelling at 3.
TEST(TypedCompletion, CurrentItemIsTheFirstEqualText) {
  const std::vector<std::u16string> items{u"1", u"12", u"Eagle", u"EAGLE"};
  struct Case {
    std::u16string text;
    int item;
  } const cases[] = {{u"1", 0}, {u"12", 1}, {u"eagle", 2}, {u"EAGLE", 2}, {u"123", -1}, {u"", -1}, {u"Eagl", -1}};
  for (const Case& c : cases) EXPECT_EQ(ItemMatching(items, c.text), c.item) << std::string(c.text.begin(), c.text.end());
}

// An edit is judged from the whole text before and after it, not from the key pressed. "250" to
// "259" is refused because three characters exceed the limit of two and the text got no shorter,
// while "250" to "25" passes.
TEST(UpgradeField, TypingRules) {
  struct Case {
    std::u16string before;
    std::u16string after;
    bool allowed;
  } const cases[] = {
      {u"", u"1", true},      {u"1", u"12", true},     {u"12", u"123", false},  // two characters at most
      {u"", u"-", true},      {u"-", u"-5", true},     {u"", u"+7", true},
      {u"1", u"1,", true},    {u"1", u"1.", false},    // the locale's separator only (here ",")
      {u"1", u"1a", false},   {u"", u" 7", false},     // letters and blanks refused
      {u"250", u"25", true},  {u"250", u"2500", false},  // a longer text shown can only be shortened
      {u"250", u"259", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpgradeEditAllowed(c.before, c.after, u','), c.allowed)
        << std::string(c.before.begin(), c.before.end()) << " -> " << std::string(c.after.begin(), c.after.end());
  }
}

// Text that is no whole number reads as 0, including "-" and "1,", which the typing rules let
// stand as half-typed input. Neither reading nor stepping is held to two characters: "250" reads
// as 250, and 99 steps up to 100.
TEST(UpgradeField, ReadingAndStepping) {
  struct Read {
    std::u16string text;
    int level;
  } const reads[] = {{u"30", 30}, {u"-5", -5}, {u"+7", 7}, {u"250", 250}, {u"", 0}, {u"-", 0}, {u"1.5", 0}, {u"1,", 0}};
  for (const Read& r : reads) EXPECT_EQ(UpgradeLevelOf(r.text), r.level) << std::string(r.text.begin(), r.text.end());

  // Stepping past either end of int must stay at that end, since signed overflow is undefined in
  // C++.
  constexpr int kMost = std::numeric_limits<int>::max();
  constexpr int kLeast = std::numeric_limits<int>::min();
  struct Step {
    int level;
    int steps;
    int stepped;
  } const steps[] = {{99, 1, 100}, {0, -1, -1}, {-1000, -1, -1001}, {95, 10, 105}, {kMost, 1, kMost}, {kLeast, -1, kLeast}};
  for (const Step& s : steps) EXPECT_EQ(SteppedUpgradeLevel(s.level, s.steps), s.stepped) << s.level << " " << s.steps;
}

// Every character 10 pixels wide, "…" too.
int TenPixelsEach(const std::u16string& text) { return static_cast<int>(text.size()) * 10; }

// One character's width goes to the ellipsis, and a third of the rest, rounded down, to the start.
// Width 200 holds 20 characters: 19 remain, 6 for "/home/" and 13 for "avedgames.ars". A closing "
// (Steam)" is set aside first if there is room: width 250 leaves 24, minus 8 is 16, split into 5
// and 11.
TEST(MiddleShortening, KeepsTwiceAsMuchOfTheEnd) {
  struct Case {
    const char* what;
    std::u16string text;
    int width;
    std::u16string shown;
  };
  const Case cases[] = {
      {"fits: unchanged", u"Ready...", 80, u"Ready..."},
      {"one pixel short", u"abcdefghi", 89, u"ab\u2026efghi"},
      {"a path keeps most of its file name", u"/home/max/games/carma2/data/savedgames.ars", 200,
       u"/home/\u2026avedgames.ars"},
      {"where it came from stays readable", u"Game found: /home/max/.steam/common/Carmageddon2/ (Steam)", 250,
       u"Game \u2026rmageddon2/ (Steam)"},
      {"too little room for the source as well", u"Game found: /games/ (Steam)", 90, u"Ga\u2026Steam)"},
      {"room for the ellipsis alone", u"abcdef", 10, u"\u2026"},
      {"no room at all", u"abcdef", 0, u"\u2026"},
      {"never half a surrogate pair at the start", u"ab\U0001F600cdefghijk", 100, u"ab\u2026efghijk"},
      {"never half a surrogate pair at the end", u"abcdef\U0001F600gh", 50, u"a\u2026gh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string shown = ShortenInMiddle(c.text, c.width, TenPixelsEach);
    EXPECT_EQ(shown, c.shown);
    // An unchanged text is not measured here. The bound is at least 10 because the ellipsis is
    // shown even at width 0.
    if (shown != c.text) {
      EXPECT_LE(TenPixelsEach(shown), std::max(c.width, 10));
    }
  }
}

}  // namespace
}  // namespace sw2
