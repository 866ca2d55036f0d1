// Patch refuses values the game does not know (cars 0 to 52, races 1 to 40) with the same texts
// as the command line, writes nothing and points at the box; a value the slot was loaded with
// (an unknown bought car) is kept as it is.
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace sw2::test {
namespace {

Bytes TwoSlots() { return JoinBytes({SlotRecordFixture(1, "Alice", {0, 99}), SlotRecordFixture(2, "Bob")}); }

TEST(PatchRefusesUnknownValues, TypedCarRaceOrBoughtCar) {
  struct Case {
    const char* what;
    std::function<void(FakeView&)> type;
    std::u16string message;
    std::pair<EditorBox, int> pointedAt;
  };
  const Case cases[] = {
      {"car", [](FakeView& v) { v.car.Type(u"99"); }, u"There is no car 99: the cars are numbered 0 to 52.",
       {EditorBox::kCar, -1}},
      {"race", [](FakeView& v) { v.race.Type(u"41 Nowhere"); }, u"There is no race 41: the races are numbered 1 to 40.",
       {EditorBox::kRace, -1}},
      {"race 0", [](FakeView& v) { v.race.Type(u"00"); }, u"There is no race 0: the races are numbered 1 to 40.",
       {EditorBox::kRace, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorSession s(TwoSlots());
    c.type(s.view);
    s.editor->Patch();
    EXPECT_EQ(s.dialogs.Texts("message"), std::vector<std::u16string>{c.message});
    EXPECT_EQ(s.view.pointedAt, std::optional(c.pointedAt));
    EXPECT_EQ(s.Saved(), TwoSlots());
  }
}

TEST(PatchRefusesUnknownValues, AnAddedBoughtCarButNotOneTheSlotHad) {
  EditorSession s(TwoSlots());
  ASSERT_EQ(s.view.boughtCars.at(1), u"Unknown car <99>");
  s.view.money = u"5";
  s.editor->Patch();  // the stored unknown car is written back as it was
  EXPECT_TRUE(s.dialogs.shown.empty());
  EXPECT_EQ(Slot(std::span<const std::uint8_t>(RecordOf(s.Saved(), 1))).ListedBoughtCars(),
            (std::vector<std::int32_t>{0, 99}));

  const Bytes patched = s.Saved();
  s.view.car.Type(u"77 Typed");
  s.editor->AddCurrentCarToOwned();
  s.view.car.Select(3);
  s.editor->Patch();
  EXPECT_EQ(s.dialogs.Texts("message"),
            std::vector<std::u16string>{u"There is no car 77: the cars are numbered 0 to 52."});
  EXPECT_EQ(s.view.pointedAt, std::optional(std::pair(EditorBox::kBoughtCars, 2)));
  EXPECT_EQ(s.Saved(), patched);
}

}  // namespace
}  // namespace sw2::test
