// The restore dialog's widgets over the editor's restore form (what the restore does is tested
// on the editor itself, tests/editor/restore_test.cpp).
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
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
  // The dialog's widgets show the editor's form: the table rows with the warning icon, the
  // summary and the difference lines of the row the user clicks; Restore restores it.
  void theDialogShowsTheFormAndRestoresTheRowClicked() {
    Session s(JoinBytes({Record(1, "Alice")}));
    const Bytes misaligned = JoinBytes({Record(1, "Alice"), Record(2, "Bob"), Tail(100)});
    s.Put("savedgames.ars.20191231-120000", misaligned);
    s.Put("savedgames.ars.20191230-100000", JoinBytes({Record(9, "Dan")}));

    s.Restore([&](RestoreDialog& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Restore an earlier copy"));
      QCOMPARE(dialog.CopyTable->rowCount(), 2);
      QCOMPARE(Row(dialog.CopyTable, 0),
               (QStringList{"2019-12-31 12:00:00", "Backup", "2", "Alice, Bob",
                            "Not a whole number of slots: 100 bytes after the last whole slot"}));
      QCOMPARE(Row(dialog.CopyTable, 1), (QStringList{"2019-12-30 10:00:00", "Backup", "1", "Dan", ""}));
      QVERIFY(!dialog.CopyTable->item(0, RestoreDialog::kWarning)->icon().isNull());
      QVERIFY(dialog.CopyTable->item(1, RestoreDialog::kWarning)->icon().isNull());
      QCOMPARE(dialog.ChosenRow(), 0);
      QCOMPARE(ListEntries(dialog.DifferenceList), QStringList{"Slot 2 > Bob: added"});

      SelectCopy(dialog, "savedgames.ars.20191230-100000");
      QCOMPARE(dialog.DifferenceSummary->text(), QStringLiteral("Restoring it changes slot 1."));
      QCOMPARE(ListEntries(dialog.DifferenceList), QStringList{"Slot 1 > Alice: changed (Dan in the copy)"});
      QVERIFY(dialog.RestoreBtn->isEnabled());
      dialog.RestoreBtn->click();
    });

    QCOMPARE(s.dialogs.Errors(), QStringList());
    QCOMPARE(ByteDifference(s.Saved(), JoinBytes({Record(9, "Dan")})), QString());
    QCOMPARE(ListEntries(s.window->SlotListBox), QStringList{"Slot 1 > Dan"});
  }

  // The keyboard alone: Tab leaves the copies table and reaches Restore without changing the
  // copy selected; Enter in the table restores the copy selected.
  void tabReachesRestoreAndEnterRestores() {
    Session s(JoinBytes({Record(1, "Alice")}));
    s.Put("savedgames.ars.20191231-120000", JoinBytes({Record(2, "Bob")}));
    s.Put("savedgames.ars.20191230-100000", JoinBytes({Record(9, "Dan")}));

    s.Restore([&](RestoreDialog& dialog) {
      dialog.show();  // shown as the window shows it, to take the keyboard
      dialog.activateWindow();
      QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
      SelectCopy(dialog, "savedgames.ars.20191230-100000");
      dialog.CopyTable->setFocus(Qt::TabFocusReason);
      const int chosen = dialog.CopyTable->currentRow();
      QCOMPARE(chosen, 1);
      bool reachedRestore = false;
      for (int press = 0; press < 8 && !reachedRestore; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reachedRestore = QApplication::focusWidget() == dialog.RestoreBtn;
        QCOMPARE(dialog.CopyTable->selectionModel()->selectedRows().value(0).row(), chosen);
      }
      QVERIFY(reachedRestore);
      QVERIFY(dialog.RestoreBtn->isDefault());
      dialog.CopyTable->setFocus(Qt::TabFocusReason);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });

    QCOMPARE(s.dialogs.Errors(), QStringList());
    QCOMPARE(ByteDifference(s.Saved(), JoinBytes({Record(9, "Dan")})), QString());
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::RestoreTest)
#include "restore_test.moc"
