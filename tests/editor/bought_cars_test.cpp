// The bought-car list and its commands. They change the list shown only: the savegame stays
// byte for byte as it was after every one of them, with nothing beside it.
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace sw2::test {
namespace {

// Slot 1 owns "52 HellRod", "00 Eagle 3" and "10 Hick Pickup", in that order, and drives "01 Bugga".
const std::vector<std::u16string> kSlot1Cars{u"52 HellRod", u"00 Eagle 3", u"10 Hick Pickup"};

struct Session : EditorSession {
  explicit Session(const Bytes& savegame = PlayerSavegame(2)) : EditorSession(savegame), savegameBytes(savegame) {}
  void ExpectSavegameUntouched() const {
    EXPECT_EQ(Saved(), savegameBytes);
    EXPECT_EQ(FolderEntries(installation.gameFolder() + "data"), std::vector<std::string>{"savedgames.ars"});
  }
  void Click(int row) {
    view.selectedBoughtCar = row;
    editor->BoughtCarPicked();
  }
  Bytes savegameBytes;
};

TEST(BoughtCars, AddAddsWhatTheCarBoxShows) {
  struct Case {
    const char* name;
    bool withSlots;
    std::optional<std::u16string> typed;  // none: the box as it is
    std::u16string added;
  };
  const Case cases[] = {
      {"a car picked", true, u"07 Street Machine", u"07 Street Machine"},
      {"the box's first text, no slot loaded", false, std::nullopt, u"CarComboBox"},
      {"an emptied box", true, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(c.withSlots ? PlayerSavegame(2) : Bytes{});
    const std::vector<std::u16string> before = c.withSlots ? kSlot1Cars : std::vector<std::u16string>{};
    EXPECT_EQ(s.view.boughtCars, before);
    if (c.typed) {
      s.view.car.Type(*c.typed);
      s.editor->CarTextChanged();
    }
    s.editor->Run(Command::kAddCurrentCarToOwned);
    s.editor->Run(Command::kAddCurrentCarToOwned);

    std::vector<std::u16string> expected = before;
    expected.insert(expected.end(), {c.added, c.added});
    EXPECT_EQ(s.view.boughtCars, expected);
    EXPECT_EQ(s.view.boughtCarCount, FromUtf8(std::to_string(expected.size())));
    EXPECT_TRUE(s.dialogs.shown.empty());
    s.ExpectSavegameUntouched();
  }
}

TEST(BoughtCars, GiveAllCarsThenResetToEagleOnly) {
  Session s;
  s.editor->Run(Command::kGiveAllCars);
  ASSERT_EQ(s.view.boughtCars.size(), 53u);
  for (std::size_t i = 0; i < 53; ++i) {
    const std::u16string key = FromUtf8((i < 10 ? "0" : "") + std::to_string(i) + " ");
    EXPECT_EQ(s.view.boughtCars[i].substr(0, 3), key);
  }
  EXPECT_EQ(s.view.boughtCars[7], u"07 Street Machine");
  EXPECT_EQ(s.view.boughtCars.back(), u"52 HellRod");
  EXPECT_EQ(s.view.boughtCarCount, u"53");

  s.editor->Run(Command::kResetToEagleOnly);
  EXPECT_EQ(s.view.boughtCars, std::vector<std::u16string>{u"00 Eagle 3"});
  EXPECT_EQ(s.view.boughtCarCount, u"1");
  EXPECT_TRUE(s.dialogs.shown.empty());
  s.ExpectSavegameUntouched();
}

TEST(BoughtCars, RemoveTakesTheSelectedEntryOnce) {
  Session s;
  s.editor->Run(Command::kRemoveCurrentCar);  // nothing selected: nothing removed
  EXPECT_EQ(s.view.boughtCars, kSlot1Cars);
  EXPECT_EQ(s.view.boughtCarCount, u"3");

  s.view.selectedBoughtCar = 1;
  s.editor->Run(Command::kRemoveCurrentCar);
  s.editor->Run(Command::kRemoveCurrentCar);
  EXPECT_EQ(s.view.boughtCars, (std::vector<std::u16string>{u"52 HellRod", u"10 Hick Pickup"}));
  EXPECT_EQ(s.view.boughtCarCount, u"2");
  EXPECT_EQ(s.view.selectedBoughtCar, -1);
  EXPECT_TRUE(s.dialogs.shown.empty());
  s.ExpectSavegameUntouched();
}

TEST(BoughtCars, SortOnceByTextIgnoringLetterCase) {
  const std::pair<std::vector<std::u16string>, std::vector<std::u16string>> cases[] = {
      {{u"52 HellRod", u"00 Eagle 3", u"10 Hick Pickup"}, {u"00 Eagle 3", u"10 Hick Pickup", u"52 HellRod"}},
      {{u"beta", u"BETA0", u"alpha2", u"Alpha"}, {u"Alpha", u"alpha2", u"beta", u"BETA0"}},  // letter case ignored
      {{u"07 Street Machine", u"00 Eagle 3", u"07 Street Machine"},
       {u"00 Eagle 3", u"07 Street Machine", u"07 Street Machine"}},  // duplicates kept
  };
  for (const auto& [entries, sorted] : cases) {
    Session s;
    // The list as earlier commands left it; the count label then says the list's own count.
    s.editor->Run(Command::kResetToEagleOnly);
    s.view.selectedBoughtCar = 0;
    s.editor->Run(Command::kRemoveCurrentCar);
    for (const std::u16string& entry : entries) {
      s.view.car.Type(entry);
      s.editor->Run(Command::kAddCurrentCarToOwned);
    }
    const std::u16string count = s.view.boughtCarCount;
    s.editor->Run(Command::kSortCars);
    EXPECT_EQ(s.view.boughtCars, sorted);
    EXPECT_EQ(s.view.boughtCarCount, count);  // sorting does not count
    // The list is not kept sorted: a car added afterwards goes to the end.
    s.view.car.Select(5);
    s.editor->Run(Command::kAddCurrentCarToOwned);
    EXPECT_EQ(s.view.boughtCars.back(), u"05 Lamb O'Genie");
    s.ExpectSavegameUntouched();
  }
}

TEST(BoughtCars, AClickOnAnEntryShowsThatCar) {
  const std::pair<int, std::optional<std::string>> cases[] = {
      {5, "Car05"}, {0, "Car00"}, {52, "Car52"}, {39, std::nullopt}};  // 39 Digga has no picture
  for (const auto& [row, picture] : cases) {
    SCOPED_TRACE(row);
    Session s;
    s.editor->Run(Command::kGiveAllCars);
    ASSERT_EQ(s.view.car.text, u"01 Bugga");
    s.view.focus.reset();

    s.Click(row);

    EXPECT_TRUE(s.dialogs.shown.empty());
    EXPECT_EQ(s.view.car.index, row);
    EXPECT_EQ(s.view.car.text, s.view.car.items.at(static_cast<std::size_t>(row)));
    EXPECT_EQ(s.editor->SelectedCarNumber(), row);
    EXPECT_EQ(s.view.carPicture, picture);
    EXPECT_EQ(s.view.focus, EditorBox::kBoughtCars);  // the focus ends in the list
    s.ExpectSavegameUntouched();
  }
}

TEST(BoughtCars, AClickOnAnUnknownCarOrOnNoEntryFailsAndChangesNothing) {
  const std::pair<int, std::u16string> cases[] = {
      {1, u"''Un'' is not a valid integer value."},  // "Unknown car <53>"
      {-1, u"List index out of bounds (-1)"},        // the list tells of a selection that is not there
  };
  for (const auto& [row, error] : cases) {
    SCOPED_TRACE(row);
    Session s(SlotRecordFixture(1, "Alice", {0, 53}));
    ASSERT_EQ(s.view.boughtCars, (std::vector<std::u16string>{u"00 Eagle 3", u"Unknown car <53>"}));

    s.Click(row);

    EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{error});
    EXPECT_EQ(s.dialogs.shown.at(0).title, s.editor->ApplicationTitle());
    // The car box is not changed.
    EXPECT_EQ(s.view.car.text, u"01 Bugga");
    EXPECT_EQ(s.view.car.index, 1);
    EXPECT_EQ(s.editor->SelectedCarNumber(), 1);
    EXPECT_EQ(s.view.boughtCars.size(), 2u);
    s.ExpectSavegameUntouched();
  }
}

}  // namespace
}  // namespace sw2::test
