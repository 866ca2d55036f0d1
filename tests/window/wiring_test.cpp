// The main window's wiring to the editor on a real TFormMain: a user action on a widget reaches
// the editor, and what the editor shows lands in the widgets. What the actions do is tested on
// the editor itself (tests/editor).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "savegame/slot.h"
#include "window/action_button.h"
#include "window/completing_combo_box.h"
#include "window/form_exit_splash.h"
#include "window/picture_panel.h"
#include "window/popup_list_box.h"
#include "window/status_panels.h"
#include "window/upgrade_spin_edit.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {



// Types `keys` over the whole text of a box or spin edit.
void TypeOver(QWidget* widget, const QString& keys) {
  if (auto* box = qobject_cast<CompletingComboBox*>(widget)) box->lineEdit()->selectAll();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) spin->selectAll();
  QTest::keyClicks(widget, keys);
}

}  // namespace

class WiringTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The start-up tick runs the editor's start; its slot list and slot 1 fill the widgets.
  void startUpFillsTheWidgets() {
    GameSession s(PlayerSavegame(2));
    TFormMain& window = *s.window;
    QVERIFY(window.isVisible());
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("Slotwright 2 v")));
    QCOMPARE(ListEntries(window.SlotListBox), (QStringList{"Slot 1 > Alice", "Slot 2 > Bob"}));
    QCOMPARE(window.SlotListBox->selectedIndex(), 0);
    QCOMPARE(window.StatusBar->panelText(0), QString("Ready..."));
    QCOMPARE(window.StatusBar->panelText(1), QString::fromStdString(s.installation.savegame()));
    QCOMPARE(window.MoneyComboBox->currentText(), QString("1000"));
    QCOMPARE(window.CarComboBox->currentText(), QString("01 Bugga"));
    QCOMPARE(window.RacesComboBox->currentText(), QString("02 Rocky Too"));
    QCOMPARE(window.DifficultyComboBox->currentText(), QString("1 - Normal"));
    QCOMPARE(window.UpgradeField(Level::kArmor)->value(), 11);
    QCOMPARE(window.UpgradeField(Level::kOffenseMax)->value(), 16);
    QCOMPARE(ListEntries(window.ListBoxBoughtCars), (QStringList{"52 HellRod", "00 Eagle 3", "10 Hick Pickup"}));
    QCOMPARE(window.BoughtCarsCountLabel->text(), QString("3"));
    QVERIFY(QString::fromStdU16String(window.editor().InformationMemo()).contains(QStringLiteral("Money   : 1000")));
    QCOMPARE(window.CarPicture->pictureSource(), QStringLiteral("Car01"));
    QCOMPARE(window.RacePicture->pictureSource(), QStringLiteral("Race01"));
    QVERIFY(s.dialogs.shown.empty());
  }

  // A click on a row loads that slot; what the user types and picks reaches the file by the
  // patch button.
  void editsInTheWidgetsArePatched() {
    GameSession s(PlayerSavegame(2));
    TFormMain& window = *s.window;
    ClickListRow(window.SlotListBox, 1);
    QCOMPARE(window.CurrentSlot(), 2);
    QCOMPARE(window.MoneyComboBox->currentText(), QString("2000"));

    TypeOver(window.MoneyComboBox, "999");
    TypeOver(window.DifficultyComboBox, "0");
    PickFromList(window.RacesComboBox, "12 Mission : Outbreak!");
    QVERIFY(window.MissionEnabledCheckBox->isChecked());
    TypeOver(window.UpgradeField(Level::kArmor), "9");
    TypeOver(window.UpgradeField(Level::kOffenseMax), "7");
    window.ResetToEagleOnlyMenu->trigger();
    PickFromList(window.CarComboBox, "05 Lamb O'Genie");
    window.AddCurrentCarToOwnedMenu->trigger();
    QCOMPARE(ListEntries(window.ListBoxBoughtCars), (QStringList{"00 Eagle 3", "05 Lamb O'Genie"}));
    QCOMPARE(window.BoughtCarsCountLabel->text(), QString("2"));

    QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

    QCOMPARE(s.dialogs.Errors(), QStringList());
    const Slot patched = SlotOf(s.Saved(), 2);
    QCOMPARE(patched.Money(), 999);
    QCOMPARE(patched.Difficulty(), 0);
    QCOMPARE(patched.CurrentRace(), 11);
    QVERIFY(patched.MissionEnabled());
    QCOMPARE(patched.CurrentCar(), 5);
    QCOMPARE(patched.LevelValue(Level::kArmor), 9);
    QCOMPARE(patched.LevelValue(Level::kOffenseMax), 7);
    QCOMPARE(patched.ListedBoughtCars(), (std::vector<std::int32_t>{0, 5}));
    const Bytes saved = s.Saved();
    QCOMPARE(ByteDifference(Bytes(saved.begin(), saved.begin() + SlotRecordSize), SlotRecordFixture(1, "Alice")), QString());
  }

  // A conversion error names the bought-car entry: the list selects it and takes the focus.
  void theEntryAConversionErrorIsAboutIsSelected() {
    GameSession s(PlayerSavegame(2));
    TFormMain& window = *s.window;
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TypeOver(window.CarComboBox, "zz");
    window.AddCurrentCarToOwnedMenu->trigger();
    PickFromList(window.CarComboBox, "05 Lamb O'Genie");
    window.SlotListBox->setFocus();
    QTRY_VERIFY(window.SlotListBox->hasFocus());
    s.dialogs.shown.clear();  // the errors of the keys typed

    QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

    QCOMPARE(s.dialogs.Errors(), QStringList{"''zz'' is not a valid integer value."});
    QTRY_VERIFY(window.ListBoxBoughtCars->hasFocus());
    QCOMPARE(window.ListBoxBoughtCars->selectedIndex(), 3);
    QCOMPARE(window.ListBoxBoughtCars->item(3)->text(), QString("zz"));
    QCOMPARE(ByteDifference(s.Saved(), PlayerSavegame(2)), QString());
  }

  // The editor turns off the slot menu's export and delete entries only: the actions and the
  // buttons that carry them stay on.
  void aMenuEntryTurnedOffLeavesItsButtonOn() {
    GameSession s(PlayerSavegame(2));
    TFormMain& window = *s.window;
    std::filesystem::remove(s.installation.savegame());
    QTest::mouseClick(window.RefreshBtn, Qt::LeftButton);
    QCOMPARE(window.StatusBar->panelText(0), QString("No savegame found"));
    QVERIFY(!window.ExportMenu->isEnabled());
    QVERIFY(!window.DeleteMenu->isEnabled());
    QVERIFY(window.ImportMenu->isEnabled());
    QVERIFY(window.RenamePlayerMenu->isEnabled());
    QVERIFY(window.Action(sw2::Command::kExportSlot)->isEnabled());
    QVERIFY(window.Action(sw2::Command::kDeleteSlot)->isEnabled());
    QVERIFY(window.ExportCurrentSlotBtn->isEnabled());
    QCOMPARE(s.dialogs.Errors(), QStringList());
  }

  // Each button and menu entry of a slot command reaches the editor: the command's first
  // dialog comes up (cancelled here), or its change shows.
  void slotCommandsReachTheEditor_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("dialog");  // "kind: title" ("%1" the window's title), or "" for none
    const QString save = QStringLiteral("save: Save slot as...");
    QTest::newRow("export button") << "ExportCurrentSlotBtn" << save;
    QTest::newRow("export menu entry") << "ExportMenu" << save;
    const QString open = QStringLiteral("open: Import slot");
    QTest::newRow("import button") << "ImportSlotBtn" << open;
    QTest::newRow("import menu entry") << "ImportMenu" << open;
    QTest::newRow("rename menu entry") << "RenamePlayerMenu" << "input: Enter new name for player (11ch max)";
    QTest::newRow("backup button") << "BackupButton" << "information: Information";
    QTest::newRow("race progress menu entry") << "RaceProgressMenu" << "modal: RaceProgressDialog";
    QTest::newRow("double click on the race picture") << "RaceImage" << "modal: RaceProgressDialog";
    QTest::newRow("restore menu entry") << "RestoreMenu" << "modal: RestoreDialog";
    QTest::newRow("delete menu entry") << "DeleteMenu" << "question: %1";  // answered with its default, Yes
  }
  void slotCommandsReachTheEditor() {
    QFETCH(QString, widget);
    QFETCH(QString, dialog);
    GameSession s(PlayerSavegame(2));
    TFormMain& window = *s.window;
    if (auto* action = window.findChild<QAction*>(widget)) {
      action->trigger();
    } else if (widget == QStringLiteral("RaceImage")) {
      QTest::mouseDClick(window.RaceImage, Qt::LeftButton);
    } else {
      auto* button = window.findChild<QWidget*>(widget);
      QVERIFY2(button, qPrintable(widget));
      QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList shown;
    for (const ShownDialog& d : s.dialogs.shown) shown.append(d.kind + QStringLiteral(": ") + d.title);
    QCOMPARE(shown, dialog.isEmpty() ? QStringList() : QStringList{dialog.replace(QStringLiteral("%1"), window.ApplicationTitle())});
    if (widget == QStringLiteral("DeleteMenu")) QCOMPARE(ListEntries(window.SlotListBox), QStringList{"Slot 1 > Bob"});
  }

  // Each entry of the bought-car menus reaches its command.
  void boughtCarCommandsReachTheEditor_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("listed");
    // The click on the entry put its car in the car box.
    QTest::newRow("add current car") << "AddCurrentCarToOwnedMenu"
                                     << QStringList{"52 HellRod", "00 Eagle 3", "10 Hick Pickup", "00 Eagle 3"};
    QTest::newRow("add current car, car picture's menu")
        << "CarPictureAddCurrentCarMenu" << QStringList{"52 HellRod", "00 Eagle 3", "10 Hick Pickup", "00 Eagle 3"};
    QTest::newRow("reset to Eagle only") << "ResetToEagleOnlyMenu" << QStringList{"00 Eagle 3"};
    QTest::newRow("sort") << "SortCarsMenu" << QStringList{"00 Eagle 3", "10 Hick Pickup", "52 HellRod"};
    QTest::newRow("remove the selected car") << "RemoveCurrentCarMenu" << QStringList{"52 HellRod", "10 Hick Pickup"};
  }
  void boughtCarCommandsReachTheEditor() {
    QFETCH(QString, entry);
    GameSession s(PlayerSavegame(2));
    TFormMain& window = *s.window;
    ClickListRow(window.ListBoxBoughtCars, 1);
    window.findChild<QAction*>(entry)->trigger();
    QTEST(ListEntries(window.ListBoxBoughtCars), "listed");
    QFETCH(QStringList, listed);
    QCOMPARE(window.BoughtCarsCountLabel->text(), QString::number(listed.size()));
    QCOMPARE(s.dialogs.Errors(), QStringList());
  }

  // A click on a bought car shows that car in the car box and its picture.
  void aClickOnABoughtCarShowsIt() {
    GameSession s(PlayerSavegame(2));
    TFormMain& window = *s.window;
    window.GiveAllCarsMenu->trigger();
    QCOMPARE(window.ListBoxBoughtCars->count(), 53);
    ClickListRow(window.ListBoxBoughtCars, 5);
    QCOMPARE(window.CarComboBox->currentIndex(), 5);
    QCOMPARE(window.CarComboBox->currentText(), QString("05 Lamb O'Genie"));
    QCOMPARE(window.CarPicture->pictureSource(), QStringLiteral("Car05"));
    ClickListRow(window.ListBoxBoughtCars, 39);
    QVERIFY(!window.CarPicture->hasPicture());
    QCOMPARE(window.CarPicture->caption(), QString("Missing image"));
    QCOMPARE(s.dialogs.Errors(), QStringList());
  }

  // The start button starts the game in the game folder through the window's launcher.
  void startButtonStartsTheGame() {
    std::vector<ProgramStart> launched;
    Installation installation;
    installation.PointConfigAtGame();
    WriteFile(installation.savegame(), PlayerSavegame(2));
    ScriptedDialogs dialogs;
    auto window = StartWindow(installation, dialogs, [&launched](const ProgramStart& start) {
      launched.push_back(start);
      return 42;
    });
    QVERIFY(launched.empty());

    QTest::mouseClick(window->StartCarmageddonBtn, Qt::LeftButton);

    QCOMPARE(launched.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(launched[0].file), QString::fromStdString(installation.gameFolder() + "carma2.exe"));
    QCOMPARE(QString::fromStdString(launched[0].workingFolder), QString::fromStdString(installation.gameFolder()));
    QCOMPARE(dialogs.Errors(), QStringList());
  }

  // The game saves while the window is open: its event loop hands the watch's notification to
  // the editor, and the new row shows without Refresh all, the loaded slot kept.
  void theGamesSaveShowsByItself() {
    GameSession s(PlayerSavegame(2));
    TFormMain& window = *s.window;
    window.SlotListBox->setCurrentRow(0);
    QCOMPARE(window.CurrentSlot(), 1);
    {
      std::ofstream file(s.installation.savegame(), std::ios::binary | std::ios::app);
      const Bytes record = PlayerRecord(3);
      file.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    }
    QTRY_COMPARE(window.SlotListBox->count(), 3);
    QCOMPARE(window.StatusBar->panelText(0), QString("The game saved: slot 3 > Carol is the newest save"));
    QCOMPARE(window.CurrentSlot(), 1);
    QCOMPARE(window.SlotListBox->selectedIndex(), 0);
    QCOMPARE(DescribeDialogs(s.dialogs.shown), QStringList());
  }

  // Closing the window asks the editor: the window is hidden before the splash comes up.
  void closingHidesTheWindowBeforeTheSplash() {
    GameSession s(PlayerSavegame(2));
    TFormMain& window = *s.window;
    bool windowShownThen = true;
    QString splashTitle;
    s.dialogs.onModal = [&](QDialog& splash) {
      windowShownThen = window.isVisible();
      splashTitle = splash.windowTitle();
    };

    QVERIFY(window.close());

    QCOMPARE(DescribeDialogs(s.dialogs.shown), QStringList{"modal: FormExitSplash | "});
    QVERIFY(!windowShownThen);
    // A blank caption: an empty one would have the window system show the program's name.
    QVERIFY(!splashTitle.isEmpty());
    QCOMPARE(splashTitle.trimmed(), QString());
    QVERIFY(!window.isVisible());
  }

  void exitSplash() {
    TFormExitSplash splash;
    QCOMPARE(splash.objectName(), QString("FormExitSplash"));
    QCOMPARE(splash.size(), QSize(423, 303));
    QCOMPARE(splash.TitleLabel->text(), QString("SLOTWRIGHT 2"));
    QCOMPARE(splash.TitleLabel->pos(), QPoint(40, 232));
    QCOMPARE(splash.ExitTimer->interval(), 1500);
    QVERIFY(splash.ExitTimer->isActive());
    // From here on only clicks close it.
    splash.ExitTimer->stop();
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));

    for (QLabel* label : {splash.TitleLabel, splash.CreditLabel, splash.ThanksLabel}) {
      QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
      QVERIFY2(splash.isVisible(), qPrintable(label->objectName()));
    }
    // Neither Escape nor the window system's close request ends it early.
    QTest::keyClick(&splash, Qt::Key_Escape);
    QVERIFY(splash.isVisible());
    QVERIFY(!splash.close());
    QVERIFY(splash.isVisible());

    QPoint surface(5, 5);
    QVERIFY(!splash.childAt(surface));
    QTest::mouseClick(&splash, Qt::LeftButton, {}, surface);
    QVERIFY(!splash.isVisible());
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::WiringTest)
#include "wiring_test.moc"
