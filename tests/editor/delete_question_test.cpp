// Deleting a slot asks first, with Yes as the answer Enter gives, and keeps a copy of the
// savegame just before the delete, so that restoring that copy undoes the delete alone.
#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "savegame/earlier_copies.h"

namespace sw2::test {
namespace {

// Slot 2's name holds the byte 0x80, which the game shows as "€".
Bytes ThreeSlots() {
  return JoinBytes({SlotRecordFixture(1, "Alice"), SlotRecordFixture(2, "\xC2\x80uro"), SlotRecordFixture(3, "Carol")});
}

std::vector<std::string> AutomaticCopies(const Installation& installation) {
  std::vector<std::string> names;
  for (const EarlierCopy& copy : ListEarlierCopies(installation.savegame())) names.push_back(copy.fileName);
  return names;
}

TEST(DeleteSlotQuestionAsked, NamesTheSlotOffersYesAndNoKeepsEverything) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    EditorSession s(ThreeSlots());
    s.Pick(1);
    s.dialogs.askAnswers.push_back(yes);
    s.editor->Run(Command::kDeleteSlot);

    const std::vector<std::u16string> questions = s.dialogs.Texts("question");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], u"Delete slot 2 > \u20acuro?\r\n\r\n\"Restore an earlier copy...\" brings it back.");
    EXPECT_EQ(s.dialogs.askDefaults, std::vector<DefaultAnswer>{DefaultAnswer::kYes});
    if (!yes) {
      EXPECT_EQ(s.Saved(), ThreeSlots());
      EXPECT_TRUE(AutomaticCopies(s.installation).empty());
      EXPECT_EQ(s.view.rows.Count(), 3);
      continue;
    }
    EXPECT_EQ(s.Saved(), JoinBytes({RecordOf(ThreeSlots(), 1), RecordOf(ThreeSlots(), 3)}));
    EXPECT_EQ(s.view.rows.Row(1).text, u"Slot 2 > Carol");
    EXPECT_EQ(s.view.status, u"Slot 2 deleted");
  }
}

TEST(DeleteSlotCopies, RestoringTheCopyKeptJustBeforeUndoesTheDeleteAlone) {
  EditorSession s(ThreeSlots());
  s.view.money = u"7";
  s.editor->Patch();  // the run's first change keeps the savegame as it was before the run
  const Bytes patched = s.Saved();
  s.Pick(1);
  s.editor->Run(Command::kDeleteSlot);  // Yes, the default
  ASSERT_EQ(s.view.rows.Count(), 2);
  ASSERT_EQ(AutomaticCopies(s.installation).size(), 2u) << "one before the run, one just before the delete";

  s.dialogs.onRestore = [&](RestoreForm& form) {
    EXPECT_EQ(form.Copies().at(0).bytes, patched) << "the newest copy is the one before the delete";
    form.SelectRow(0);
    return true;
  };
  s.editor->RestoreEarlierCopy();
  EXPECT_EQ(s.Saved(), patched) << "the slot is back and the patch stays";
  // The restore kept a copy of its own too: the delete can be had back as well.
  const std::vector<EarlierCopy> copies = ListEarlierCopies(s.installation.savegame());
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0].SlotCount(), 2);
}

}  // namespace
}  // namespace sw2::test
