// The main window as the user first sees it: every control in its place with its caption,
// tooltip and items, the action list, the popup menus, the buttons and the Tab order.
#include <QComboBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include "editor/control_table.h"
#include "window/action_button.h"
#include "window/completing_combo_box.h"
#include "window/layout.h"
#include "window/picture_panel.h"
#include "window/popup_list_box.h"
#include "window/status_panels.h"
#include "window/upgrade_spin_edit.h"
#include "window_test_support.h"

using sw2::Level;
using sw2::TFormMain;
using sw2::test::Installation;
using sw2::test::ScriptedDialogs;

namespace {

// The items of a drop-down box, in order.
QStringList ItemsOf(const QComboBox* box) {
  // Only the item list is read, not the edit text, so a name standing in an editable box's field
  // does not show up here. An empty box gives an empty list.
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items.append(box->itemText(i));
  return items;
}

// The control that owns `widget`: the widget itself when it is one of the window's named
// controls, else the nearest such ancestor (the field inside a drop-down box or a spin edit).
QWidget* ControlOf(QWidget* widget, const TFormMain& window) {
  while (widget && widget->parentWidget() != &window) widget = widget->parentWidget();
  // The climb stops at the widget whose parent is the window. With the focus in the field inside
  // MoneyComboBox, the field's parent is the box, not the window, so one step up returns the box.
  // A null widget, or one outside the window, ends as null, and a caller has to allow for that.
  return widget;
}

// A menu's entries, a separator as "-".
QStringList EntriesOf(const QMenu* menu) {
  QStringList entries;
  // A separator is replaced by "-" whatever its text, so the expected lists can show the grouping
  // of a menu as well as its captions.
  for (const QAction* action : menu->actions()) entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
  return entries;
}

// A window on a scratch installation whose game folder has no savegame yet; the start-up
// tick has not run.
struct NewWindow {
  NewWindow() {
    // The config is pointed at the game and the services are filled in before the window is built,
    // because the constructor of the window is handed these services and nothing here passes them
    // in later.
    installation.PointConfigAtGame();
    sw2::FormServices services;
    services.dialogs = &dialogs;
    services.editor.startProgram = sw2::test::PretendStarted;
    services.editor.environment = sw2::test::FakeEnvironment({});  // no home: portable, and no installed game found
    services.editor.clock = sw2::test::FixedTime;
    services.editor.executableFolder = installation.exeFolder();
    window = std::make_unique<TFormMain>(services);
  }
  // Lets the start-up tick run and shows the window, active, as the user gets it.
  bool startAndActivate() {
    // qWaitFor runs the event loop, and that is what lets the timer fire at all. The wait ends
    // once StartTimer is inactive, or gives false after 5000 ms, so the tests wrap this call in
    // QVERIFY.
    if (!QTest::qWaitFor([&] { return !window->StartTimer->isActive(); }, 5000)) return false;
    window->activateWindow();
    // Activation is granted by the window system some time after the request, so it is waited for.
    // Without an active window QApplication::focusWidget() is null and the keyboard tests would
    // have nothing to type into.
    return QTest::qWaitForWindowActive(window.get());
  }

  // Members are destroyed in reverse order, so the window goes first. It was given a pointer to
  // dialogs, and therefore must stay declared after it.
  Installation installation;
  ScriptedDialogs dialogs;
  std::unique_ptr<TFormMain> window;
};

}  // namespace

class FormLayoutTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void windowAfterCreation();
  void controlsAreTheTablesControls();
  void controlsFitWithoutOverlap();
  void boxesHoldTheirItems();
  void moneyAndDifficultyTakeTenTypedCharacters();
  void actionListHoldsTheCommands();
  void popupMenusListTheirEntries();
  void buttonsShowCaptionsAndTakeTheFocusByTabOnly();
  void tabVisitsTheEditorsInOrder();
  void menuEntriesDisableWithoutTheirAction();
  void upgradeLevelsShowThreeDigits();
};

void FormLayoutTest::windowAfterCreation() {
  NewWindow w;
  TFormMain& window = *w.window;

  // The executable these tests run as carries the version record, as the program does.
  QCOMPARE(window.windowTitle(), QString("Slotwright 2 v0.2.0.3"));
  QCOMPARE(window.ApplicationTitle(), QString("Slotwright 2 v0.2.0.3"));
  QCOMPARE(window.size(), QSize(579, 439));
  QCOMPARE(window.minimumSize(), QSize(579, 439));
  QCOMPARE(window.maximumSize(), QSize(579, 439));
  QCOMPARE(window.StatusBar->panelText(0), QString("Ready..."));
  QVERIFY(window.StartTimer->isActive());
  QVERIFY(w.dialogs.shown.empty());

  // Before the start-up tick fills them, the boxes and the date field are empty: the names of
  // the controls are for the program, not for the player.
  for (const QComboBox* box : {window.RacesComboBox, window.CarComboBox, window.MoneyComboBox, window.DifficultyComboBox})
    QCOMPARE(box->currentText(), QString());
  QCOMPARE(window.EditDateTimeGameSaved->text(), QString());
  QVERIFY(window.EditDateTimeGameSaved->isReadOnly());
  QCOMPARE(window.BoughtCarsCountLabel->text(), QString("0"));
  QVERIFY(!window.MissionEnabledCheckBox->isChecked());
  QCOMPARE(window.CarPicture->caption(), QString("Missing image"));
  QCOMPARE(window.RacePicture->caption(), QString("Missing image"));
  QVERIFY(!window.CarPicture->hasPicture());
  QVERIFY(!window.RacePicture->hasPicture());
  const sw2::UpgradeSpinEdit* spins[] = {window.UpgradeField(Level::kArmor),    window.UpgradeField(Level::kArmorMax), window.UpgradeField(Level::kPower),
                                         window.UpgradeField(Level::kPowerMax), window.UpgradeField(Level::kOffense),  window.UpgradeField(Level::kOffenseMax)};
  for (const auto* spin : spins) QCOMPARE(spin->text(), QString("30"));

  QCOMPARE(window.font().pixelSize(), 10);
  for (const auto* spin : spins) QCOMPARE(spin->font().pixelSize(), 11);
  // The read-only date field stands out in a fixed light face with dark text, whatever the
  // colour scheme.
  const QPalette dateColours = window.EditDateTimeGameSaved->palette();
  QCOMPARE(dateColours.color(QPalette::Base), QColor(0xE3, 0xE3, 0xE3));
  QCOMPARE(dateColours.color(QPalette::Text), QColor(Qt::black));

  // The window shows itself once the start-up tick has run.
  QVERIFY(!window.isVisible());
  QVERIFY(w.startAndActivate());
  QVERIFY(window.isVisible());
  QCOMPARE(window.size(), QSize(579, 439));
}

// The controls a table names, each with the tooltip and text the table gives it.
void FormLayoutTest::controlsAreTheTablesControls() {
  NewWindow w;
  TFormMain& window = *w.window;
  const auto control = [&](const char* name) {
    auto* found = window.findChild<QWidget*>(QString::fromLatin1(name));
    if (!found) qFatal("no control named %s", name);
    return found;
  };
  const auto toolTipIs = [&](const char* name, const char16_t* toolTip) {
    // A tooltip where the table gives one, none elsewhere (the refresh button in particular).
    QCOMPARE(control(name)->toolTip(), QString::fromStdU16String(toolTip));
  };
  for (const sw2::LabelEntry& entry : sw2::kLabels) {
    auto* label = qobject_cast<QLabel*>(control(entry.name));
    QVERIFY2(label, entry.name);
    QCOMPARE(label->text(), QString::fromStdU16String(entry.caption));
  }
  for (const sw2::ComboBoxEntry& entry : sw2::kComboBoxes) {
    QVERIFY2(qobject_cast<sw2::CompletingComboBox*>(control(entry.name)), entry.name);
    toolTipIs(entry.name, entry.tooltip);
  }
  for (const sw2::UpgradeFieldEntry& entry : sw2::kUpgradeFields) {
    QCOMPARE(control(entry.name), static_cast<QWidget*>(window.UpgradeField(entry.level)));
    toolTipIs(entry.name, entry.tooltip);
  }
  for (const sw2::ButtonEntry& entry : sw2::kButtons) {
    QVERIFY2(qobject_cast<sw2::ActionButton*>(control(entry.name)), entry.name);
    toolTipIs(entry.name, entry.tooltip);
  }
  for (const sw2::ControlEntry* entry : {&sw2::kSlotListControl, &sw2::kMissionCheckBoxControl, &sw2::kRacePictureControl,
                                         &sw2::kBoughtCarListControl, &sw2::kCarPictureControl,
                                         &sw2::kSavedOnFieldControl, &sw2::kStatusBarControl}) {
    toolTipIs(entry->name, entry->tooltip);
  }
  QCOMPARE(window.MissionEnabledCheckBox->text(), QString("Mission enabled"));
  // The pictures fill their panels inside the bevel.
  QCOMPARE(window.RaceImage->parentWidget(), static_cast<QWidget*>(window.RacePicture));
  QCOMPARE(window.RaceImage->geometry(), window.RacePicture->rect().adjusted(1, 1, -1, -1));
  QCOMPARE(window.CarDisplayer->geometry(), window.CarPicture->rect().adjusted(1, 1, -1, -1));
}

// Every control lies inside the window, no two overlap, and every label is as large as its
// caption needs, so none is cut or covered.
void FormLayoutTest::controlsFitWithoutOverlap() {
  NewWindow w;
  TFormMain& window = *w.window;
  const QList<QWidget*> controls = window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  QVERIFY(controls.size() >= 30);
  for (qsizetype i = 0; i < controls.size(); ++i) {
    const QWidget* control = controls[i];
    if (control->isWindow()) continue;  // the popup menus
    const QString name = control->objectName();
    QVERIFY2(window.rect().contains(control->geometry()), qPrintable(name));
    if (const auto* label = qobject_cast<const QLabel*>(control))
      QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name));
    for (qsizetype j = i + 1; j < controls.size(); ++j) {
      if (controls[j]->isWindow()) continue;
      // The fixed layout puts the 17-pixel "Mission enabled" box one pixel row into the race box
      // below it; anything more is an overlap.
      const QRect common = control->geometry() & controls[j]->geometry();
      QVERIFY2(common.isEmpty() || common.width() <= 1 || common.height() <= 1,
               qPrintable(name + QStringLiteral(" overlaps ") + controls[j]->objectName()));
    }
  }
}

void FormLayoutTest::boxesHoldTheirItems() {
  NewWindow w;
  TFormMain& window = *w.window;
  // In an editable box the items and the edit text are separate. At this point the field still
  // reads "MoneyComboBox", yet the three amounts are already in the list.
  QCOMPARE(ItemsOf(window.MoneyComboBox), (QStringList{"65536", "16777216", "2130706432"}));
  QCOMPARE(ItemsOf(window.DifficultyComboBox), (QStringList{"0 - Easy", "1 - Normal", "2 - Hard"}));
  // The car and race lists come with the start-up tick.
  QCOMPARE(window.CarComboBox->count(), 0);
  QCOMPARE(window.RacesComboBox->count(), 0);

  QVERIFY(w.startAndActivate());
  // Cars are numbered from 0 and races from 1. Car index 52 therefore reads "52 HellRod", while
  // race index 39 reads "40 Mission : Carpocalypse Now!". Checking both ends catches a list that
  // is shifted by one.
  QCOMPARE(window.CarComboBox->count(), 53);
  QCOMPARE(window.CarComboBox->itemText(0), QString("00 Eagle 3"));
  QCOMPARE(window.CarComboBox->itemText(52), QString("52 HellRod"));
  QCOMPARE(window.RacesComboBox->count(), 40);
  QCOMPARE(window.RacesComboBox->itemText(0), QString("01 Nice Beaver"));
  QCOMPARE(window.RacesComboBox->itemText(39), QString("40 Mission : Carpocalypse Now!"));
  // The amounts are compared a second time to show that the tick has neither added them again nor
  // replaced them.
  QCOMPARE(ItemsOf(window.MoneyComboBox), (QStringList{"65536", "16777216", "2130706432"}));
}

void FormLayoutTest::moneyAndDifficultyTakeTenTypedCharacters() {
  NewWindow w;
  TFormMain& window = *w.window;
  QVERIFY(w.startAndActivate());

  for (sw2::CompletingComboBox* box : {window.MoneyComboBox, window.DifficultyComboBox}) {
    // With everything selected, the first typed key replaces the old text, which would otherwise
    // use up part of the ten characters.
    box->lineEdit()->selectAll();
    // Eleven characters are typed and the last one, "1", is dropped, which leaves "9876543210". No
    // item of either box starts with 9, so completion has nothing to add to the typed text.
    QTest::keyClicks(box, "98765432101");
    QCOMPARE(box->currentText(), QString("9876543210"));
  }
  // The car box has no such limit.
  window.CarComboBox->lineEdit()->selectAll();
  QTest::keyClicks(window.CarComboBox, "9876543210ab");
  QCOMPARE(window.CarComboBox->currentText(), QString("9876543210ab"));
}

void FormLayoutTest::actionListHoldsTheCommands() {
  NewWindow w;
  TFormMain& window = *w.window;

  QStringList listed;
  for (const QAction* action : window.MainActionList) {
    listed.append(action->property("category").toString() + ": " + action->text());
    QVERIFY2(action->isEnabled(), qPrintable(action->text()));
  }
  QCOMPARE(listed, (QStringList{"Cars: Add current car to owned", "Cars: Give all cars", "Cars: Reset to eagle only",
                                "Cars: Sort cars", "Cars: Remove current car", "Slots: Rename player",
                                "Slots: Delete slot", "Slots: Export slot", "Slots: Import slot",
                                "Slots: Refresh all", "Slots: Backup save game", "Slots: Race progress...",
                                "Slots: Restore an earlier copy..."}));

  // Each is reachable by the name the command table gives it, in the table's order.
  for (std::size_t i = 0; i < sw2::kCommands.size(); ++i) {
    QAction* action = window.Action(sw2::kCommands[i].command);
    QCOMPARE(window.findChild<QAction*>(QString::fromLatin1(sw2::kCommands[i].name)), action);
    QCOMPARE(window.MainActionList[static_cast<qsizetype>(i)], action);
  }
}

void FormLayoutTest::popupMenusListTheirEntries() {
  NewWindow w;
  TFormMain& window = *w.window;

  QCOMPARE(window.findChild<QMenu*>("SlotBoxMenu"), window.SlotBoxMenu);
  QCOMPARE(EntriesOf(window.SlotBoxMenu),
           (QStringList{"Rename player", "-", "Export slot", "Import slot", "-", "Delete slot", "-",
                        "Race progress...", "Restore an earlier copy..."}));
  QCOMPARE(window.findChild<QMenu*>("ListBoxBoughtCarsMenu"), window.ListBoxBoughtCarsMenu);
  QCOMPARE(EntriesOf(window.ListBoxBoughtCarsMenu),
           (QStringList{"Reset to eagle only", "Add current car to owned", "Remove current car", "Give all cars",
                        "Sort cars"}));
  QCOMPARE(window.findChild<QMenu*>("CarDisplayerPopupMenu"), window.CarDisplayerPopupMenu);
  QCOMPARE(EntriesOf(window.CarDisplayerPopupMenu), QStringList{"Add current car to owned"});

  // The entries are the named members, in that order.
  const QList<QAction*> slotEntries = {window.RenamePlayerMenu, window.SlotMenuSeparatorAfterRename,         window.ExportMenu,
                                       window.ImportMenu,    window.SlotMenuSeparatorAfterImport,         window.DeleteMenu,
                                       window.SlotMenuSeparatorAfterDelete,            window.RaceProgressMenu,
                                       window.RestoreMenu};
  // The text comparison above cannot tell two entries with equal captions apart. This one compares
  // the pointers, so each member has to be the very entry shown at its place, the separators
  // included.
  QCOMPARE(window.SlotBoxMenu->actions(), slotEntries);
  const QList<QAction*> carEntries = {window.ResetToEagleOnlyMenu, window.AddCurrentCarToOwnedMenu,
                                      window.RemoveCurrentCarMenu, window.GiveAllCarsMenu, window.SortCarsMenu};
  QCOMPARE(window.ListBoxBoughtCarsMenu->actions(), carEntries);
  // "Add current car to owned" is the caption of an entry in the bought-cars menu too, so only the
  // pointer shows that this menu holds the member meant for it.
  QCOMPARE(window.CarDisplayerPopupMenu->actions(), QList<QAction*>{window.CarPictureAddCurrentCarMenu});
}

void FormLayoutTest::buttonsShowCaptionsAndTakeTheFocusByTabOnly() {
  NewWindow w;
  TFormMain& window = *w.window;

  const QList<QPair<sw2::ActionButton*, QString>> buttons = {
      {window.BackupButton, "Backup save game"}, {window.RefreshBtn, "Refresh all"},
      {window.MaximizeAPOBtn, "Maximize\nAPO"},   {window.PatchBtn, "Let's\nPatch\nThis"},
      {window.StartCarmageddonBtn, "Start\nGame"}, {window.ExportCurrentSlotBtn, "Export slot"},
      {window.ImportSlotBtn, "Import slot"},
  };
  for (const auto& [button, caption] : buttons) {
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->focusPolicy(), Qt::TabFocus);
  }
  QCOMPARE(window.BackupButton->boundAction(), window.Action(sw2::Command::kBackupSavegame));
  QCOMPARE(window.RefreshBtn->boundAction(), window.Action(sw2::Command::kRefreshAll));
  QCOMPARE(window.ExportCurrentSlotBtn->boundAction(), window.Action(sw2::Command::kExportSlot));
  QCOMPARE(window.ImportSlotBtn->boundAction(), window.Action(sw2::Command::kImportSlot));

  // A click leaves the keyboard focus where it was.
  QVERIFY(w.startAndActivate());
  window.SlotListBox->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.SlotListBox));
  QTest::mouseClick(window.MaximizeAPOBtn, Qt::LeftButton);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.SlotListBox));
}

void FormLayoutTest::tabVisitsTheEditorsInOrder() {
  NewWindow w;
  TFormMain& window = *w.window;
  QVERIFY(w.startAndActivate());

  window.SlotListBox->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.SlotListBox));

  QStringList visited{ControlOf(QApplication::focusWidget(), window)->objectName()};
  for (int step = 0; step < 21; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* control = ControlOf(QApplication::focusWidget(), window);
    QVERIFY(control);
    visited.append(control->objectName());
  }
  // The reading order of the layout, the buttons included: top to bottom (controls whose tops
  // lie within a few pixels of each other are one row), each row left to right.
  QList<QWidget*> reading;
  for (const QString& name : visited.mid(0, visited.size() - 1)) reading.append(window.findChild<QWidget*>(name));
  std::stable_sort(reading.begin(), reading.end(), [](const QWidget* a, const QWidget* b) {
    if (std::abs(a->y() - b->y()) > 4) return a->y() < b->y();
    return a->x() < b->x();
  });
  QStringList readingOrder;
  for (const QWidget* control : reading) readingOrder.append(control->objectName());
  readingOrder.append(readingOrder.front());
  QCOMPARE(visited, readingOrder);
  // Every control that takes the focus is visited once.
  QCOMPARE(visited.size(), static_cast<qsizetype>(sw2::layout::kTabOrder.size()) + 1);
  QCOMPARE(QSet<QString>(visited.begin(), visited.end()).size(), visited.size() - 1);

  // Backwards the same way round.
  QStringList back{"SlotListBox"};
  for (int step = 0; step < 3; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    back.append(ControlOf(QApplication::focusWidget(), window)->objectName());
  }
  QCOMPARE(back, (QStringList{"SlotListBox", "ImportSlotBtn", "ExportCurrentSlotBtn", "StartCarmageddonBtn"}));
}

void FormLayoutTest::menuEntriesDisableWithoutTheirAction() {
  NewWindow w;
  TFormMain& window = *w.window;
  QVERIFY(w.startAndActivate());

  window.ExportMenu->setEnabled(false);
  window.DeleteMenu->setEnabled(false);
  QVERIFY(!window.ExportMenu->isEnabled());
  QVERIFY(!window.DeleteMenu->isEnabled());
  QVERIFY(window.Action(sw2::Command::kExportSlot)->isEnabled());
  QVERIFY(window.Action(sw2::Command::kDeleteSlot)->isEnabled());
  QVERIFY(window.ExportCurrentSlotBtn->isEnabled());
  QVERIFY(window.ImportMenu->isEnabled());

  // The button still runs its command, which finds no slot to export.
  w.dialogs.shown.clear();
  QTest::mouseClick(window.ExportCurrentSlotBtn, Qt::LeftButton);
  QCOMPARE(w.dialogs.Texts("message"), QStringList{"Select a slot first."});

  // And the entry follows a new caption of its action while it stays disabled.
  window.Action(sw2::Command::kExportSlot)->setText("Export");
  QCOMPARE(window.ExportMenu->text(), QString("Export"));
  QVERIFY(!window.ExportMenu->isEnabled());
}

// A level above 99 once showed as its last two digits ("200" as "00"): the field scrolled
// to keep the cursor at the end of a text wider than itself.
void FormLayoutTest::upgradeLevelsShowThreeDigits() {
  NewWindow w;
  TFormMain& window = *w.window;
  QVERIFY(w.startAndActivate());
  sw2::UpgradeSpinEdit* spins[] = {window.UpgradeField(Level::kArmor),    window.UpgradeField(Level::kArmorMax), window.UpgradeField(Level::kPower),
                                   window.UpgradeField(Level::kPowerMax), window.UpgradeField(Level::kOffense),  window.UpgradeField(Level::kOffenseMax)};
  for (sw2::UpgradeSpinEdit* spin : spins) {
    QLineEdit* field = spin->findChild<QLineEdit*>();
    QVERIFY(field);
    // Where QLineEdit draws text: inside its contents, less its text margins and the two
    // pixels it keeps free on either side.
    const QRect textRect = field->contentsRect().marginsRemoved(field->textMargins()).adjusted(2, 0, -2, 0);
    for (const int level : {0, 7, 99, 100, 188, 200, 255}) {
      const QString name = spin->objectName() + QStringLiteral(" at ") + QString::number(level);
      spin->setValue(level);
      QCOMPARE(field->text(), QString::number(level));
      const int width = QFontMetrics(field->font()).horizontalAdvance(field->text());
      QVERIFY2(width <= textRect.width(), qPrintable(name + QStringLiteral(": %1 pixels of text in %2").arg(width).arg(textRect.width())));
      // The first digit is where the text begins: nothing scrolled out of sight.
      QCOMPARE(field->cursorPositionAt(QPoint(textRect.left() + 1, textRect.center().y())), 0);
    }
  }
  // Each keeps its place and size, and its arrows still step.
  QCOMPARE(window.UpgradeField(Level::kArmor)->geometry(), QRect(460, 92, 36, 22));
  QCOMPARE(window.UpgradeField(Level::kOffenseMax)->geometry(), QRect(495, 148, 36, 22));
  window.UpgradeField(Level::kArmor)->setValue(255);
  QStyleOptionSpinBox option;
  option.initFrom(window.UpgradeField(Level::kArmor));
  option.rect = window.UpgradeField(Level::kArmor)->rect();
  option.subControls = QStyle::SC_All;
  option.frame = true;
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  const QRect up = window.UpgradeField(Level::kArmor)->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, window.UpgradeField(Level::kArmor));
  QVERIFY(up.isValid());
  QTest::mouseClick(window.UpgradeField(Level::kArmor), Qt::LeftButton, {}, up.center());
  QCOMPARE(window.UpgradeField(Level::kArmor)->text(), QString("256"));
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class is complete.
SW2_WINDOW_TEST_MAIN(FormLayoutTest)

#include "form_layout_test.moc"
