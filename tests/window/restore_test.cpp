// "Restore an earlier copy...": the dialog lists the copies beside the savegame with what each
// holds and what restoring it changes; Restore keeps a copy of the savegame as it is, then puts
// the chosen copy in its place whole.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "savegame/slot.h"
#include "savegame/slot_record.h"
#include "window/action_button.h"
#include "window/popup_list_box.h"
#include "window/restore_dialog.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {

Bytes Record(int seed, const char* name) { return SlotRecordFixture(seed, name); }
Bytes Tail(std::size_t size) { return Bytes(size, 0xA5); }

struct Session : GameSession {
  using GameSession::GameSession;  // the window's clock: 2020-01-02 03:04:05
  std::string Data(const std::string& name) const { return installation.gameFolder() + "data/" + name; }
  void Put(const std::string& name, const Bytes& bytes) const { WriteFile(Data(name), bytes); }

  // Opens the dialog from the slot list's menu; `inDialog` looks at it and answers it.
  void Restore(const std::function<void(RestoreDialog&)>& inDialog) {
    bool shown = false;
    dialogs.onModal = [&](QDialog& dialog) {
      shown = true;
      inDialog(dynamic_cast<RestoreDialog&>(dialog));
    };
    window->RestoreMenu->trigger();
    dialogs.onModal = nullptr;
    QVERIFY(shown);
  }
};

QStringList Row(const QTableWidget* table, int row) {
  QStringList cells;
  for (int column = 0; column < table->columnCount(); ++column) cells.append(table->item(row, column)->text());
  return cells;
}

// Selects the row whose file name (each cell's tooltip) is `fileName`.
void SelectCopy(RestoreDialog& dialog, const QString& fileName) {
  for (int row = 0; row < dialog.CopyTable->rowCount(); ++row) {
    if (dialog.CopyTable->item(row, RestoreDialog::kWhen)->toolTip() == fileName) {
      QTest::mouseClick(dialog.CopyTable->viewport(), Qt::LeftButton, {},
                        dialog.CopyTable->visualItemRect(dialog.CopyTable->item(row, RestoreDialog::kKind)).center());
      QCOMPARE(dialog.ChosenRow(), row);
      return;
    }
  }
  QFAIL(qPrintable("no row for " + fileName));
}

}  // namespace

class RestoreTest : public QObject {
  Q_OBJECT

 private slots:
  // The run already keeps its automatic copy (a patch made it this second); the restore still
  // keeps the savegame as it is now, under a name of its own, and writes the copy's bytes.
  void restoreOfAnAutomaticCopy() {
    const Bytes original = JoinBytes({Record(1, "Alice"), Record(2, "Bob"), Record(3, "Carol")});
    Session s(original);
    const Bytes older = JoinBytes({Record(1, "Alice"), Record(5, "Bobby")});
    s.Put("savedgames.ars.auto-20191231-235900", older);
    s.Put("savedgames.ars.20191230-100000", JoinBytes({Record(9, "Dan")}));

    s.window->MoneyComboBox->setEditText(QStringLiteral("5"));
    QTest::mouseClick(s.window->PatchBtn, Qt::LeftButton);
    const Bytes patched = s.Saved();
    QCOMPARE(ReadFile(s.Data("savedgames.ars.auto-20200102-030405")), original);

    s.Restore([&](RestoreDialog& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Restore an earlier copy"));
      QCOMPARE(dialog.CopyTable->rowCount(), 3);
      QCOMPARE(Row(dialog.CopyTable, 0),
               (QStringList{"2020-01-02 03:04:05", "Automatic copy", "3", "Alice, Bob, Carol", ""}));
      QCOMPARE(Row(dialog.CopyTable, 1), (QStringList{"2019-12-31 23:59:00", "Automatic copy", "2", "Alice, Bobby", ""}));
      QCOMPARE(Row(dialog.CopyTable, 2), (QStringList{"2019-12-30 10:00:00", "Backup", "1", "Dan", ""}));
      // The newest is selected first: it differs from the savegame by the patch of slot 1.
      QCOMPARE(dialog.ChosenRow(), 0);
      QCOMPARE(dialog.DifferenceSummary->text(), QStringLiteral("Restoring it changes slot 1."));
      QCOMPARE(ListEntries(dialog.DifferenceList), QStringList{"Slot 1 > Alice: changed"});

      SelectCopy(dialog, "savedgames.ars.auto-20191231-235900");
      QCOMPARE(dialog.DifferenceSummary->text(), QStringLiteral("Restoring it removes slot 3 and changes slots 1 and 2."));
      QCOMPARE(ListEntries(dialog.DifferenceList),
               (QStringList{"Slot 1 > Alice: changed", "Slot 2 > Bob: changed (Bobby in the copy)",
                            "Slot 3 > Carol: removed"}));
      QVERIFY(dialog.RestoreBtn->isEnabled());
      dialog.RestoreBtn->click();
    });

    QCOMPARE(s.dialogs.Errors(), QStringList());
    QCOMPARE(ByteDifference(s.Saved(), older), QString());
    // The savegame as it was before the restore, beside the run's first copy, which stays.
    QCOMPARE(ByteDifference(ReadFile(s.Data("savedgames.ars.auto-20200102-030405-2")), patched), QString());
    QCOMPARE(ByteDifference(ReadFile(s.Data("savedgames.ars.auto-20200102-030405")), original), QString());
    QCOMPARE(ByteDifference(ReadFile(s.Data("savedgames.ars.auto-20191231-235900")), older), QString());
    QCOMPARE(s.DataFiles(), (QStringList{"savedgames.ars", "savedgames.ars.20191230-100000",
                                         "savedgames.ars.auto-20191231-235900", "savedgames.ars.auto-20200102-030405",
                                         "savedgames.ars.auto-20200102-030405-2"}));
    QCOMPARE(ListEntries(s.window->SlotListBox), (QStringList{"Slot 1 > Alice", "Slot 2 > Bobby"}));
    QCOMPARE(s.window->CurrentSlot(), 1);
    QCOMPARE(s.window->MoneyComboBox->currentText(), QStringLiteral("1000"));

    // The restore itself can be undone: the copy it kept is listed first and goes back.
    s.Restore([&](RestoreDialog& dialog) {
      QCOMPARE(dialog.CopyTable->item(0, RestoreDialog::kWhen)->text(), QStringLiteral("2020-01-02 03:04:05 (2)"));
      QCOMPARE(dialog.DifferenceSummary->text(), QStringLiteral("Restoring it adds slot 3 and changes slots 1 and 2."));
      dialog.RestoreBtn->click();
    });
    QCOMPARE(ByteDifference(s.Saved(), patched), QString());
    QVERIFY(FileExists(s.Data("savedgames.ars.auto-20200102-030405-3")));
  }

  void aCopyOfNoWholeNumberOfSlotsIsListedWithAWarningAndRestored() {
    Session s(JoinBytes({Record(1, "Alice")}));
    const Bytes misaligned = JoinBytes({Record(1, "Alice"), Record(2, "Bob"), Tail(100)});
    s.Put("savedgames.ars.20191231-120000", misaligned);

    s.Restore([&](RestoreDialog& dialog) {
      QCOMPARE(Row(dialog.CopyTable, 0),
               (QStringList{"2019-12-31 12:00:00", "Backup", "2", "Alice, Bob",
                            "Not a whole number of slots: 100 bytes after the last whole slot"}));
      QVERIFY(!dialog.CopyTable->item(0, RestoreDialog::kWarning)->icon().isNull());
      QCOMPARE(dialog.DifferenceSummary->text(),
               QStringLiteral("Restoring it adds slot 2 and changes the bytes after the last whole slot. The copy is "
                              "not a whole number of slots: the game may not read it."));
      QCOMPARE(ListEntries(dialog.DifferenceList), QStringList{"Slot 2 > Bob: added"});
      QVERIFY(dialog.RestoreBtn->isEnabled());
      dialog.RestoreBtn->click();
    });
    QCOMPARE(s.dialogs.Errors(), QStringList());
    QCOMPARE(ByteDifference(s.Saved(), misaligned), QString());
    QCOMPARE(ListEntries(s.window->SlotListBox), (QStringList{"Slot 1 > Alice", "Slot 2 > Bob"}));
  }

  void cancelAndNoCopiesChangeNothing() {
    const Bytes original = JoinBytes({Record(1, "Alice"), Record(2, "Bob")});
    Session s(original);
    s.Restore([](RestoreDialog& dialog) {
      QCOMPARE(dialog.CopyTable->rowCount(), 0);
      QVERIFY(dialog.Heading->text().startsWith(QStringLiteral("No earlier copy of ")));
      QVERIFY(!dialog.RestoreBtn->isEnabled());
      dialog.CancelBtn->click();
    });
    s.Put("savedgames.ars.20191231-120000", JoinBytes({Record(3, "Carol")}));
    s.Restore([](RestoreDialog& dialog) {
      QCOMPARE(dialog.CopyTable->rowCount(), 1);
      dialog.CancelBtn->click();
    });
    QCOMPARE(s.dialogs.Errors(), QStringList());
    QCOMPARE(ByteDifference(s.Saved(), original), QString());
    QCOMPARE(s.DataFiles(), (QStringList{"savedgames.ars", "savedgames.ars.20191231-120000"}));
  }

  // The game saved while the dialog was open: the restore is refused and nothing is written,
  // not even the copy of the savegame.
  void aSaveOfTheGameWhileTheDialogIsOpenIsNeverOverwritten() {
    Session s(JoinBytes({Record(1, "Alice")}));
    s.Put("savedgames.ars.auto-20191231-120000", JoinBytes({Record(3, "Carol")}));
    const Bytes gameSaved = JoinBytes({Record(1, "Alice"), Record(2, "Bob")});
    s.Restore([&](RestoreDialog& dialog) {
      WriteFile(s.installation.savegame(), gameSaved);
      dialog.RestoreBtn->click();
    });
    QCOMPARE(s.dialogs.Errors(), QStringList{OutsideChangeText(2)});
    QCOMPARE(ByteDifference(s.Saved(), gameSaved), QString());
    QCOMPARE(s.DataFiles(), (QStringList{"savedgames.ars", "savedgames.ars.auto-20191231-120000"}));
  }

  // Restoring loads slot 1 anew, so edits that were not patched are settled first.
  void editsThatWereNotPatchedAreSettledFirst() {
    const Bytes original = JoinBytes({Record(1, "Alice")});
    Session s(original);
    s.Put("savedgames.ars.20191231-120000", JoinBytes({Record(3, "Carol")}));
    s.window->MoneyComboBox->setEditText(QStringLiteral("5"));
    s.dialogs.changesAnswers.push_back(UnpatchedAnswer::kCancel);
    s.window->RestoreMenu->trigger();
    QCOMPARE(DescribeDialogs(s.dialogs.shown),
             QStringList{"unpatched: " + s.window->ApplicationTitle() +
                         " | Slot 1 has changes that are not patched yet."});
    QCOMPARE(ByteDifference(s.Saved(), original), QString());
    QCOMPARE(s.window->MoneyComboBox->currentText(), QStringLiteral("5"));
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::RestoreTest)
#include "restore_test.moc"
