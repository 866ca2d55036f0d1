// After a command the status bar says what was done, and the slot list keeps the slot the player
// was on (for an import: the slot imported) instead of going back to slot 1.
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace sw2::test {
namespace {


TEST(StatusAfterCommand, PatchAndExportSayWhatWasDone) {
  EditorSession s(PlayerSavegame(3));
  s.Pick(2);
  s.view.money = u"5";
  s.editor->Patch();
  EXPECT_EQ(s.view.status, u"Slot 3 patched");

  const std::string target = s.installation.exeFolder() + "carol";
  s.dialogs.fileAnswers.push_back(target);
  s.editor->Run(Command::kExportSlot);
  EXPECT_EQ(s.view.status, u"Slot 3 exported to " + FromUtf8(target) + u".sw2");
  EXPECT_EQ(ReadFile(target + ".sw2"), RecordOf(s.Saved(), 3));
}

TEST(StatusAfterCommand, AFailedPatchOrACancelledExportSaysNothingDone) {
  EditorSession s(PlayerSavegame(3));
  s.view.statuses.clear();
  s.view.money = u"lots";
  s.editor->Patch();
  s.editor->Run(Command::kExportSlot);  // cancelled
  EXPECT_TRUE(s.view.statuses.empty());
}

TEST(SelectionAfterCommand, ImportSelectsTheImportedSlot) {
  EditorSession s(PlayerSavegame(3));
  s.Pick(1);
  const std::string file = s.installation.exeFolder() + "dave.sw2";
  WriteFile(file, SlotRecordFixture(4, "Dave"));
  s.dialogs.fileAnswers.push_back(file);
  s.editor->Run(Command::kImportSlot);
  EXPECT_EQ(s.view.rows.Count(), 4);
  EXPECT_EQ(s.view.selectedSlotRow, 3);
  EXPECT_EQ(s.editor->CurrentSlot(), 4);
  EXPECT_EQ(s.view.money, u"4000");
  EXPECT_EQ(s.view.status, u"Slot 4 imported");
}

TEST(SelectionAfterCommand, ACancelledImportStaysOnTheSlot) {
  EditorSession s(PlayerSavegame(3));
  s.Pick(1);
  s.editor->Run(Command::kImportSlot);  // the file dialog is cancelled
  EXPECT_EQ(s.view.selectedSlotRow, 1);
  EXPECT_EQ(s.editor->CurrentSlot(), 2);
  EXPECT_EQ(s.view.money, u"2000");
}

TEST(SelectionAfterCommand, RestoreStaysOnTheSlot) {
  EditorSession s(PlayerSavegame(3));
  s.Pick(2);
  s.view.money = u"7";
  s.editor->Patch();
  s.dialogs.onRestore = [](RestoreForm& form) {
    form.SelectRow(0);
    return true;
  };
  s.editor->Run(Command::kRestoreEarlierCopy);
  EXPECT_EQ(s.Saved(), PlayerSavegame(3));
  EXPECT_EQ(s.view.selectedSlotRow, 2);
  EXPECT_EQ(s.editor->CurrentSlot(), 3);
  EXPECT_EQ(s.view.money, u"3000");
}

}  // namespace
}  // namespace sw2::test
