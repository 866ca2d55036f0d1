// How the window's widgets show the game's own record: the newest save in bold and the records
// the game skips greyed in the slot list, only the rows that changed redrawn, and the race
// progress dialog's boxes and shortcuts (what these do is tested on the editor, tests/editor).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "savegame/slot.h"
#include "savegame/slot_record.h"
#include "window/action_button.h"
#include "window/picture_panel.h"
#include "window/popup_list_box.h"
#include "window/race_progress_dialog.h"
#include "window/slot_list_model.h"
#include "window/upgrade_spin_edit.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {

using Session = GameSession;

}  // namespace

class GameRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void listMarksTheNewestSaveAndTheRecordsTheGameSkips() {
    Session s(JoinBytes({PlayerRecord(1), UnmarkedRecord(2), PlayerRecord(3)}));
    const QAbstractItemView* list = s.window->SlotListBox;
    QCOMPARE(ListEntries(list), (QStringList{"Slot 1 > Alice", "Slot 2 > Bob", "Slot 3 > Carol"}));
    const auto bold = [&](int row) { return qvariant_cast<QFont>(ListEntryData(list, row, Qt::FontRole)).bold(); };
    const auto tip = [&](int row) { return ListEntryData(list, row, Qt::ToolTipRole).toString(); };
    QVERIFY(!bold(0));
    QVERIFY(!bold(1));
    QVERIFY(bold(2));
    QVERIFY(tip(2).contains(QStringLiteral("newest save")));
    QVERIFY(tip(1).contains(QStringLiteral("The game skips this slot")));
    QVERIFY(!tip(0).contains(QStringLiteral("The game skips this slot")));
    QCOMPARE(qvariant_cast<QColor>(ListEntryData(list, 1, Qt::ForegroundRole)),
             list->palette().color(QPalette::Disabled, QPalette::Text));
    QVERIFY(!ListEntryData(list, 0, Qt::ForegroundRole).isValid());
    // Every row tells when it was saved.
    const Slot first = SlotOf(s.Saved(), 1);
    QVERIFY(tip(0).startsWith(
        QStringLiteral("Saved on ") + QString::fromStdU16String(first.SavedDate()) + QLatin1Char(' ')));
  }

  // A refresh hands the list the whole savegame again; only rows that now show differently
  // are redrawn, and a savegame that gained or lost records is listed anew.
  void refreshRedrawsTheRowsThatShowDifferently_data() {
    QTest::addColumn<Bytes>("after");
    QTest::addColumn<int>("first");  // -1: no row changes
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("listedAnew");
    const Bytes before = JoinBytes({PlayerRecord(1), PlayerRecord(2), PlayerRecord(3)});
    const auto with = [&](int slot, int offset, std::uint8_t value) {
      Bytes bytes = before;
      bytes[static_cast<std::size_t>((slot - 1) * SlotRecordSize + offset)] = value;
      return bytes;
    };
    QTest::newRow("unchanged") << before << -1 << -1 << false;
    QTest::newRow("money, not shown") << with(2, Money, 0x7F) << -1 << -1 << false;
    QTest::newRow("a name") << with(2, PlayerName, 'X') << 1 << 1 << false;
    QTest::newRow("a time") << with(3, SavedTime + 7, '9') << 2 << 2 << false;
    Bytes two = with(1, GameMark, 0);
    two[2 * SlotRecordSize + PlayerName + 1] = 'Y';
    QTest::newRow("a mark and a name") << two << 0 << 2 << false;
    QTest::newRow("a save appended") << JoinBytes({before, PlayerRecord(1)}) << -1 << -1 << true;
  }
  void refreshRedrawsTheRowsThatShowDifferently() {
    QFETCH(Bytes, after);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, listedAnew);
    SlotListModel model;
    model.setRows(SlotRows(JoinBytes({PlayerRecord(1), PlayerRecord(2), PlayerRecord(3)})), Qt::gray);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setRows(SlotRows(after), Qt::gray);
    QCOMPARE(reset.count(), listedAnew ? 1 : 0);
    QCOMPARE(changed.count(), first < 0 ? 0 : 1);
    if (first >= 0) {
      QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), first);
      QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), last);
    }
    QCOMPARE(model.rowCount(), static_cast<int>(after.size() / SlotRecordSize));
  }

  void raceProgressShortcutsAndThePicture() {
    Session s(JoinBytes({PlayerRecord(1), PlayerRecord(2), PlayerRecord(3)}));
    ClickListRow(s.window->SlotListBox, 2);
    // Race 7 in the race box (index 6): the shortcut finishes the six races before it.
    s.window->RacesComboBox->setItemIndexQuietly(6);
    int opened = 0;
    s.dialogs.onModal = [&](QDialog& dialog) {
      auto& progress = dynamic_cast<RaceProgressDialog&>(dialog);
      ++opened;
      for (QCheckBox* box : progress.RaceBoxes) box->setChecked(false);
      if (opened == 1) {
        progress.FinishBeforeCurrentBtn->click();
        for (int race = 0; race < RaceCount; ++race) QCOMPARE(progress.RaceBoxes[race]->isChecked(), race < 6);
      } else {
        progress.FinishAllBtn->click();
        for (QCheckBox* box : progress.RaceBoxes) QVERIFY(box->isChecked());
      }
      progress.OkBtn->click();
    };
    s.window->RaceProgressMenu->trigger();
    for (int race = 0; race < RaceCount; ++race) QCOMPARE(SlotOf(s.Saved(), 3).RaceFinished(race) != 0, race < 6);
    // A double click on the race picture opens the same dialog.
    QTest::mouseDClick(s.window->RaceImage, Qt::LeftButton);
    QCOMPARE(opened, 2);
    for (int race = 0; race < RaceCount; ++race) QVERIFY(SlotOf(s.Saved(), 3).RaceFinished(race) != 0);
  }

  // Tab goes from the last control back round to the first race box with no invisible stop
  // (the groups' scroll area) between them.
  void raceProgressTabStopsAreAllVisible() {
    Session s(JoinBytes({PlayerRecord(1)}));
    bool checked = false;
    s.dialogs.onModal = [&](QDialog& dialog) {
      auto& progress = dynamic_cast<RaceProgressDialog&>(dialog);
      progress.show();
      progress.activateWindow();
      QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &progress; }));
      progress.RaceBoxes.first()->setFocus(Qt::TabFocusReason);
      for (int press = 0; press < RaceCount + 8; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QVERIFY2(qobject_cast<QAbstractButton*>(focused), qPrintable(focused->metaObject()->className()));
        if (focused == progress.RaceBoxes.first()) {
          checked = true;
          break;
        }
      }
      progress.reject();
    };
    s.window->RaceProgressMenu->trigger();
    QVERIFY(checked);
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::GameRecordTest)
#include "game_record_test.moc"
