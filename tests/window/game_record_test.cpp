// What the window shows and does with the game's own record: the newest save and the records
// the game skips in the slot list, the question before importing a record the game would skip,
// the race progress dialog, and the refusal to write over another program's save.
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

const char* const kNames[] = {"Alice", "Bob", "Carol"};
Bytes Record(int n) { return SlotRecordFixture(n, kNames[n - 1]); }
Bytes Unmarked(int n) {
  Bytes record = Record(n);
  record[0] ^= 0xFF;
  return record;
}
Slot SlotOf(const Bytes& savegame, int n) {
  return Slot{std::span<const std::uint8_t>(savegame).subspan(static_cast<std::size_t>(n - 1) * SlotRecordSize, SlotRecordSize)};
}
using Session = GameSession;

}  // namespace

class GameRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void listMarksTheNewestSaveAndTheRecordsTheGameSkips() {
    Session s(JoinBytes({Record(1), Unmarked(2), Record(3)}));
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
    const Bytes before = JoinBytes({Record(1), Record(2), Record(3)});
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
    QTest::newRow("a save appended") << JoinBytes({before, Record(1)}) << -1 << -1 << true;
  }
  void refreshRedrawsTheRowsThatShowDifferently() {
    QFETCH(Bytes, after);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, listedAnew);
    SlotListModel model;
    model.setRows(SlotRows(JoinBytes({Record(1), Record(2), Record(3)})), Qt::gray);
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

  // The game saved over slot 1 in place, so the list keeps its length: Refresh all shows the
  // new record in the list and in every control, and a patch starts from it.
  void refreshShowsARecordTheGameRewroteInPlace() {
    Session s(JoinBytes({Record(1), Record(2)}));
    QCOMPARE(s.window->CarPicture->pictureSource(), QStringLiteral("Car01"));
    WriteFile(s.installation.savegame(), JoinBytes({SlotRecordFixture(5, "Eve"), Record(2)}));
    s.window->ActionRefreshAll->trigger();
    QCOMPARE(ListEntries(s.window->SlotListBox), (QStringList{"Slot 1 > Eve", "Slot 2 > Bob"}));
    QCOMPARE(s.window->MoneyComboBox->currentText(), QStringLiteral("5000"));
    QCOMPARE(s.window->CarComboBox->currentIndex(), 5);
    QCOMPARE(s.window->RacesComboBox->currentIndex(), 5);
    QCOMPARE(s.window->ArmorEdit->value(), 15);
    QVERIFY(s.window->DebugMemo->toPlainText().contains(QStringLiteral("Money   : 5000")));
    QCOMPARE(s.window->CarPicture->pictureSource(), QStringLiteral("Car05"));
    QCOMPARE(s.window->RacePicture->pictureSource(), QStringLiteral("Race05"));

    s.window->MoneyComboBox->setEditText(QStringLiteral("6000"));
    QTest::mouseClick(s.window->PatchBtn, Qt::LeftButton);
    QCOMPARE(s.dialogs.Errors(), QStringList());
    QCOMPARE(SlotOf(s.Saved(), 1).Money(), 6000);
    QCOMPARE(SlotOf(s.Saved(), 1).PlayerName(), u"Eve");
  }

  void importOfARecordTheGameSkipsAsksFirst() {
    Session s(JoinBytes({Record(1), Record(2)}));
    const std::string source = s.installation.exeFolder() + "odd.sw2";
    WriteFile(source, Unmarked(3));
    const Bytes before = s.Saved();

    s.dialogs.fileAnswers.push_back(QString::fromStdString(source));
    s.dialogs.askAnswers.push_back(false);
    QTest::mouseClick(s.window->ImportSlotBtn, Qt::LeftButton);
    QCOMPARE(s.dialogs.Texts("question"),
             QStringList{"The game will not load this slot: its first four bytes are not the game's mark. Import it "
                         "anyway?"});
    QCOMPARE(ByteDifference(s.Saved(), before), QString());
    QCOMPARE(s.DataFiles(), QStringList{"savedgames.ars"});

    s.dialogs.fileAnswers.push_back(QString::fromStdString(source));
    s.dialogs.askAnswers.push_back(true);
    QTest::mouseClick(s.window->ImportSlotBtn, Qt::LeftButton);
    QCOMPARE(ByteDifference(s.Saved(), JoinBytes({before, Unmarked(3)})), QString());
    QCOMPARE(s.dialogs.Errors(), QStringList());
  }

  // OK writes the ticks over the finish counts of the selected slot; Cancel writes nothing.
  void raceProgressWritesTheTicks_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void raceProgressWritesTheTicks() {
    QFETCH(bool, accept);
    Slot second(Record(2));
    second.SetRaceFinished(0, 3);  // finished three times: the count stays while ticked
    second.SetRaceFinished(1, 1);
    second.SetRaceFinished(2, 0);
    for (int race = 3; race < RaceCount; ++race) second.SetRaceFinished(race, 0);
    second.SetGameCompleted(false);
    Session s(JoinBytes({Record(1), Bytes(second.bytes().begin(), second.bytes().end()), Record(3)}));
    const Bytes before = s.Saved();
    ClickListRow(s.window->SlotListBox, 1);
    s.window->MoneyComboBox->setEditText(QStringLiteral("777"));  // typed, not patched

    bool shown = false;
    s.dialogs.onModal = [&](QDialog& dialog) {
      auto& progress = dynamic_cast<RaceProgressDialog&>(dialog);
      shown = true;
      QCOMPARE(progress.windowTitle(), QStringLiteral("Race progress"));
      QCOMPARE(progress.RaceBoxes.size(), RaceCount);
      QVERIFY(progress.RaceBoxes[0]->isChecked() && progress.RaceBoxes[1]->isChecked());
      QVERIFY(!progress.RaceBoxes[2]->isChecked());
      progress.RaceBoxes[1]->setChecked(false);
      progress.RaceBoxes[5]->setChecked(true);
      progress.GameCompletedBox->setChecked(true);
      if (accept) {
        progress.OkBtn->click();
      } else {
        progress.CancelBtn->click();
      }
    };
    s.window->RaceProgressMenu->trigger();
    QVERIFY(shown);
    QCOMPARE(s.dialogs.Errors(), QStringList());
    if (!accept) {
      QCOMPARE(ByteDifference(s.Saved(), before), QString());
      QCOMPARE(s.DataFiles(), QStringList{"savedgames.ars"});
      return;
    }
    Slot expected = second;
    expected.SetRaceFinished(1, 0);
    expected.SetRaceFinished(5, 1);
    expected.SetGameCompleted(true);
    const Bytes after = s.Saved();
    QCOMPARE(ByteDifference(after, JoinBytes({Record(1), Bytes(expected.bytes().begin(), expected.bytes().end()), Record(3)})),
             QString());
    QCOMPARE(s.DataFiles().size(), 2);  // the run's automatic copy
    // The editor's other boxes keep what they show, and a patch afterwards keeps the progress.
    QCOMPARE(s.window->MoneyComboBox->currentText(), QStringLiteral("777"));
    QTest::mouseClick(s.window->PatchBtn, Qt::LeftButton);
    QCOMPARE(s.dialogs.Errors(), QStringList());
    QCOMPARE(SlotOf(s.Saved(), 2).RaceFinished(5), 1);
    QCOMPARE(SlotOf(s.Saved(), 2).Money(), 777);
  }

  void raceProgressShortcutsAndThePicture() {
    Session s(JoinBytes({Record(1), Record(2), Record(3)}));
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

  // The game saved while the editor was open: nothing is written until the list is read again.
  void aSaveByTheGameStopsEveryChange_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("patch") << "patch";
    QTest::newRow("rename") << "rename";
    QTest::newRow("race progress") << "progress";
    QTest::newRow("import") << "import";
  }
  void aSaveByTheGameStopsEveryChange() {
    QFETCH(QString, command);
    Session s(JoinBytes({Record(1), Record(2)}));
    const Bytes saved = JoinBytes({Record(1), Record(2), Record(3)});
    WriteFile(s.installation.savegame(), saved);
    const std::string source = s.installation.exeFolder() + "in.sw2";
    WriteFile(source, Record(1));
    if (command == QStringLiteral("patch")) {
      QTest::mouseClick(s.window->PatchBtn, Qt::LeftButton);
    } else if (command == QStringLiteral("rename")) {
      s.dialogs.inputAnswers.push_back(QStringLiteral("Max"));
      s.window->RenamePlayerMenu->trigger();
    } else if (command == QStringLiteral("progress")) {
      s.dialogs.onModal = [](QDialog& dialog) {
        auto& progress = dynamic_cast<RaceProgressDialog&>(dialog);
        progress.RaceBoxes[0]->setChecked(!progress.RaceBoxes[0]->isChecked());
        progress.OkBtn->click();
      };
      s.window->RaceProgressMenu->trigger();
    } else {
      s.dialogs.fileAnswers.push_back(QString::fromStdString(source));
      QTest::mouseClick(s.window->ImportSlotBtn, Qt::LeftButton);
    }
    QCOMPARE(s.dialogs.Errors(), QStringList{OutsideChangeText(3)});
    QCOMPARE(ByteDifference(s.Saved(), saved), QString());
    QCOMPARE(s.DataFiles(), QStringList{"savedgames.ars"});

    // Refresh all reads the game's save; the same change then goes through.
    s.window->ActionRefreshAll->trigger();
    QCOMPARE(s.window->SlotListBox->count(), 3);
    s.dialogs.shown.clear();
    QTest::mouseClick(s.window->PatchBtn, Qt::LeftButton);
    QCOMPARE(s.dialogs.Errors(), QStringList());
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::GameRecordTest)
#include "game_record_test.moc"
