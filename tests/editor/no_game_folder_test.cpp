// Without a game folder (the folder dialog cancelled) there is no slot to show: the boxes are
// empty, not showing the controls' own names or upgrade levels of no slot.
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace sw2::test {
namespace {

TEST(NoGameFolder, TheSlotsBoxesAreEmpty) {
  EditorSession s;  // no config.ini, no game found: the dialog is cancelled
  ASSERT_FALSE(s.editor->HasGameFolder());
  EXPECT_EQ(s.view.money, u"");
  EXPECT_EQ(s.view.car.text, u"");
  EXPECT_EQ(s.view.race.text, u"");
  EXPECT_EQ(s.view.difficulty.text, u"");
  EXPECT_EQ(s.view.savedOn, u"");
  EXPECT_EQ(s.view.emptyLevels.size(), 6u);
  EXPECT_TRUE(s.view.boughtCars.empty());
  EXPECT_EQ(s.view.boughtCarCount, u"0");
  EXPECT_EQ(s.view.car.items.size(), 53u) << "the lists are there to pick from";
}

TEST(NoGameFolder, AGameFolderChosenLaterFillsThem) {
  EditorSession s;
  WriteFile(s.installation.savegame(), SlotRecordFixture(1, "Alice"));
  s.dialogs.fileAnswers.push_back(s.installation.gameFolder() + "carma2.exe");
  s.editor->Run(Command::kRefreshAll);
  EXPECT_EQ(s.view.money, u"1000");
  EXPECT_TRUE(s.view.emptyLevels.empty());
  EXPECT_EQ(s.view.levels[Level::kArmor], 11);
}

}  // namespace
}  // namespace sw2::test
