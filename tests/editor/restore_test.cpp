// "Restore an earlier copy...": the form lists the copies beside the savegame with what each
// holds and what restoring it changes; Restore keeps a copy of the savegame as it is, then puts
// the chosen copy in its place whole.
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace sw2::test {
namespace {

Bytes Record(int seed, const char* name) { return SlotRecordFixture(seed, name); }
Bytes Tail(std::size_t size) { return Bytes(size, 0xA5); }

struct Session : EditorSession {
  using EditorSession::EditorSession;  // the clock: 2020-01-02 03:04:05
  std::string Data(const std::string& name) const {
    return installation.gameFolder() + "data" + Installation::Delimiter() + name;
  }
  void Put(const std::string& name, const Bytes& bytes) const { WriteFile(Data(name), bytes); }
  std::vector<std::string> DataFiles() const { return FolderEntries(installation.gameFolder() + "data"); }
  // Opens the form from the slot list's menu; `inForm` looks at it and answers it.
  void Restore(const std::function<bool(RestoreForm&)>& inForm) {
    bool shown = false;
    dialogs.onRestore = [&](RestoreForm& form) {
      shown = true;
      return inForm(form);
    };
    editor->Run(Command::kRestoreEarlierCopy);
    dialogs.onRestore = nullptr;
    EXPECT_TRUE(shown);
  }
  std::vector<std::u16string> Rows() const {
    std::vector<std::u16string> texts;
    for (int row = 0; row < view.rows.Count(); ++row) texts.push_back(view.rows.Row(row).text);
    return texts;
  }
};

std::vector<std::u16string> Cells(const RestoreForm& form, int row) {
  std::vector<std::u16string> cells;
  for (const RestoreForm::Cell& cell : form.Rows().at(static_cast<std::size_t>(row)).cells) cells.push_back(cell.text);
  return cells;
}

// Selects the row whose file name (each cell's tooltip) is `fileName`.
void SelectCopy(RestoreForm& form, const std::string& fileName) {
  for (std::size_t row = 0; row < form.Rows().size(); ++row) {
    if (form.Rows()[row].cells[RestoreForm::kWhen].tooltip == FromUtf8(fileName)) {
      form.SelectRow(static_cast<int>(row));
      EXPECT_EQ(form.SelectedRow(), static_cast<int>(row));
      return;
    }
  }
  ADD_FAILURE() << "no row for " << fileName;
}

// The run already keeps its automatic copy (a patch made it this second); the restore still
// keeps the savegame as it is now, under a name of its own, and writes the copy's bytes.
TEST(Restore, OfAnAutomaticCopyKeepsTheSavegameFirstAndCanBeUndone) {
  const Bytes original = JoinBytes({Record(1, "Alice"), Record(2, "Bob"), Record(3, "Carol")});
  Session s(original);
  const Bytes older = JoinBytes({Record(1, "Alice"), Record(5, "Bobby")});
  s.Put("savedgames.ars.auto-20191231-235900", older);
  s.Put("savedgames.ars.20191230-100000", Record(9, "Dan"));

  s.view.money = u"5";
  s.editor->Patch();
  const Bytes patched = s.Saved();
  ASSERT_EQ(ReadFile(s.Data("savedgames.ars.auto-20200102-030405")), original);

  s.Restore([&](RestoreForm& form) {
    EXPECT_EQ(form.Rows().size(), 3u);
    EXPECT_EQ(Cells(form, 0),
              (std::vector<std::u16string>{u"2020-01-02 03:04:05", u"Automatic copy", u"3", u"Alice, Bob, Carol", u""}));
    EXPECT_EQ(Cells(form, 1),
              (std::vector<std::u16string>{u"2019-12-31 23:59:00", u"Automatic copy", u"2", u"Alice, Bobby", u""}));
    EXPECT_EQ(Cells(form, 2), (std::vector<std::u16string>{u"2019-12-30 10:00:00", u"Backup", u"1", u"Dan", u""}));
    // The newest is selected first: it differs from the savegame by the patch of slot 1.
    EXPECT_EQ(form.SelectedRow(), 0);
    EXPECT_EQ(form.Summary(), u"Restoring it changes slot 1.");
    EXPECT_EQ(form.DifferenceLines(), std::vector<std::u16string>{u"Slot 1 > Alice: changed"});

    SelectCopy(form, "savedgames.ars.auto-20191231-235900");
    EXPECT_EQ(form.Summary(), u"Restoring it removes slot 3 and changes slots 1 and 2.");
    EXPECT_EQ(form.DifferenceLines(), (std::vector<std::u16string>{u"Slot 1 > Alice: changed",
                                                                   u"Slot 2 > Bob: changed (Bobby in the copy)",
                                                                   u"Slot 3 > Carol: removed"}));
    EXPECT_TRUE(form.RestoreEnabled());
    return true;
  });

  EXPECT_TRUE(s.dialogs.Texts("error").empty());
  EXPECT_EQ(s.Saved(), older);
  // The savegame as it was before the restore, beside the run's first copy, which stays.
  EXPECT_EQ(ReadFile(s.Data("savedgames.ars.auto-20200102-030405-2")), patched);
  EXPECT_EQ(ReadFile(s.Data("savedgames.ars.auto-20200102-030405")), original);
  EXPECT_EQ(ReadFile(s.Data("savedgames.ars.auto-20191231-235900")), older);
  EXPECT_EQ(s.DataFiles(), (std::vector<std::string>{"savedgames.ars", "savedgames.ars.20191230-100000",
                                                     "savedgames.ars.auto-20191231-235900",
                                                     "savedgames.ars.auto-20200102-030405",
                                                     "savedgames.ars.auto-20200102-030405-2"}));
  EXPECT_EQ(s.Rows(), (std::vector<std::u16string>{u"Slot 1 > Alice", u"Slot 2 > Bobby"}));
  EXPECT_EQ(s.editor->CurrentSlot(), 1);
  EXPECT_EQ(s.view.money, u"1000");
  EXPECT_EQ(s.view.status.substr(0, 9), u"Restored ");

  // The restore itself can be undone: the copy it kept is listed first and goes back.
  s.Restore([&](RestoreForm& form) {
    EXPECT_EQ(form.Rows().at(0).cells[RestoreForm::kWhen].text, u"2020-01-02 03:04:05 (2)");
    EXPECT_EQ(form.Summary(), u"Restoring it adds slot 3 and changes slots 1 and 2.");
    return true;
  });
  EXPECT_EQ(s.Saved(), patched);
  EXPECT_TRUE(FileExists(s.Data("savedgames.ars.auto-20200102-030405-3")));
}

// Records are matched, not positions: undoing a delete brings the one slot back, and the slot
// the game appended since goes.
TEST(Restore, UndoingADeleteAddsTheDeletedSlotBack) {
  const Bytes original = JoinBytes({Record(1, "Alice"), Record(2, "Bob"), Record(3, "Rusty Nail"), Record(4, "Dave")});
  Session s(original);
  s.Pick(2);
  s.editor->Run(Command::kDeleteSlot);
  ASSERT_EQ(s.Saved(), JoinBytes({Record(1, "Alice"), Record(2, "Bob"), Record(4, "Dave")}));
  // Then the game saved Eve.
  WriteFile(s.installation.savegame(), JoinBytes({Record(1, "Alice"), Record(2, "Bob"), Record(4, "Dave"), Record(5, "Eve")}));
  s.editor->Run(Command::kRefreshAll);

  s.Restore([&](RestoreForm& form) {
    SelectCopy(form, "savedgames.ars.auto-20200102-030405");
    EXPECT_EQ(form.Summary(), u"Restoring it adds slot 3 and removes slot 4.");
    EXPECT_EQ(form.DifferenceLines(),
              (std::vector<std::u16string>{u"Slot 3 > Rusty Nail: added", u"Slot 4 > Eve: removed"}));
    return false;
  });
}

TEST(Restore, ACopyOfNoWholeNumberOfSlotsIsListedWithAWarningAndRestored) {
  Session s(Record(1, "Alice"));
  const Bytes misaligned = JoinBytes({Record(1, "Alice"), Record(2, "Bob"), Tail(100)});
  s.Put("savedgames.ars.20191231-120000", misaligned);

  s.Restore([&](RestoreForm& form) {
    EXPECT_EQ(Cells(form, 0), (std::vector<std::u16string>{
                                  u"2019-12-31 12:00:00", u"Backup", u"2", u"Alice, Bob",
                                  u"Not a whole number of slots: 100 bytes after the last whole slot"}));
    EXPECT_TRUE(form.Rows().at(0).warning);
    EXPECT_EQ(form.Summary(),
              u"Restoring it adds slot 2 and changes the bytes after the last whole slot. The copy is not a whole "
              u"number of slots: the game may not read it.");
    EXPECT_EQ(form.DifferenceLines(), std::vector<std::u16string>{u"Slot 2 > Bob: added"});
    EXPECT_TRUE(form.RestoreEnabled());
    return true;
  });
  EXPECT_TRUE(s.dialogs.Texts("error").empty());
  EXPECT_EQ(s.Saved(), misaligned);
  EXPECT_EQ(s.Rows(), (std::vector<std::u16string>{u"Slot 1 > Alice", u"Slot 2 > Bob"}));
}

TEST(Restore, CancelAndNoCopiesChangeNothing) {
  const Bytes original = JoinBytes({Record(1, "Alice"), Record(2, "Bob")});
  Session s(original);
  s.Restore([](RestoreForm& form) {
    EXPECT_TRUE(form.Rows().empty());
    EXPECT_EQ(form.Heading().substr(0, 19), u"No earlier copy of ");
    EXPECT_FALSE(form.RestoreEnabled());
    return false;
  });
  s.Put("savedgames.ars.20191231-120000", Record(3, "Carol"));
  s.Restore([](RestoreForm& form) {
    EXPECT_EQ(form.Rows().size(), 1u);
    return false;
  });
  EXPECT_TRUE(s.dialogs.Texts("error").empty());
  EXPECT_EQ(s.Saved(), original);
  EXPECT_EQ(s.DataFiles(), (std::vector<std::string>{"savedgames.ars", "savedgames.ars.20191231-120000"}));
}

// The game saved while the dialog was open: the restore is refused and nothing is written,
// not even the copy of the savegame.
// The game saves while the dialog is open: the copy is put back and the game's save is kept
// after it, as the newest slot.
TEST(Restore, ASaveOfTheGameWhileTheDialogIsOpenIsNeverOverwritten) {
  Session s(Record(1, "Alice"));
  s.Put("savedgames.ars.auto-20191231-120000", Record(3, "Carol"));
  s.Restore([&](RestoreForm&) {
    WriteFile(s.installation.savegame(), JoinBytes({Record(1, "Alice"), Record(2, "Bob")}));
    return true;
  });
  EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{});
  EXPECT_EQ(s.Saved(), JoinBytes({Record(3, "Carol"), Record(2, "Bob")}));
}

// Restoring loads slot 1 anew, so edits that were not patched are settled first.
TEST(Restore, EditsThatWereNotPatchedAreSettledFirst) {
  const Bytes original = Record(1, "Alice");
  Session s(original);
  s.Put("savedgames.ars.20191231-120000", Record(3, "Carol"));
  s.view.money = u"5";
  s.dialogs.changesAnswers.push_back(UnpatchedAnswer::kCancel);
  s.editor->Run(Command::kRestoreEarlierCopy);
  EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"unpatched"});
  EXPECT_EQ(s.dialogs.shown.at(0).title, s.editor->ApplicationTitle());
  EXPECT_EQ(s.dialogs.shown.at(0).text, u"Slot 1 has changes that are not patched yet.");
  EXPECT_EQ(s.Saved(), original);
  EXPECT_EQ(s.view.money, u"5");
}

}  // namespace
}  // namespace sw2::test
