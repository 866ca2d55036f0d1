// Every command by keyboard: Tab visits every control, the buttons included, in the order of the
// layout; Ctrl+S patches, F5 refreshes, Delete in the slot list deletes after the question, and
// Shift+F10 or the menu key opens the focused list's menu.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "window/action_button.h"
#include "window/popup_list_box.h"
#include "window/status_panels.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {


// The child of `window` that holds the focus (a box's own text field counts as the box).
QWidget* FocusedControl(const QWidget& window) {
  QWidget* widget = QApplication::focusWidget();
  while (widget && widget->parentWidget() != &window) widget = widget->parentWidget();
  return widget;
}

// The window's controls that take the focus, in reading order: rows from top to bottom (tops
// within a few pixels of each other make one row), each row from left to right.
QStringList ReadingOrder(const QWidget& window) {
  QList<QWidget*> controls;
  for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisibleTo(&window) && (child->focusPolicy() & Qt::TabFocus) &&
        window.rect().contains(child->geometry().topLeft()))
      controls.append(child);
  std::sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  QList<QList<QWidget*>> rows;
  for (QWidget* control : controls) {
    if (rows.isEmpty() || control->y() - rows.last().first()->y() > 4) rows.append(QList<QWidget*>());
    rows.last().append(control);
  }
  QStringList names;
  for (QList<QWidget*>& row : rows) {
    std::sort(row.begin(), row.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* control : row) names.append(control->objectName());
  }
  return names;
}

struct Session {
  Session() {
    installation.PointConfigAtGame();
    WriteFile(installation.savegame(), PlayerSavegame(3));
    window = StartWindow(installation, dialogs);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }
  Bytes Saved() const { return ReadFile(installation.savegame()); }

  Installation installation;
  ScriptedDialogs dialogs;
  std::unique_ptr<TFormMain> window;
};

// Gives `control` of `window` the focus and presses `key` on it; true when `menu` opened (it
// is closed again at once).
bool MenuOpensOn(QWidget* window, QWidget* control, QMenu* menu, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  // A closed popup gives the activation back to the window in its own time.
  window->activateWindow();
  if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == window; })) qFatal("the window never became active");
  control->setFocus();
  bool opened = false;
  QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
    opened = true;
    QTimer::singleShot(0, menu, [menu] { menu->close(); });
  });
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  QObject::disconnect(menu, &QMenu::aboutToShow, menu, nullptr);
  return opened;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void tabVisitsEveryControlInTheOrderOfTheLayout() {
    Session s;
    s.window->SlotListBox->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 30; ++i) {
      const QString name = FocusedControl(*s.window)->objectName();
      if (visited.contains(name)) break;
      visited.append(name);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QStringList expected = ReadingOrder(*s.window);
    QCOMPARE(visited, expected);
    for (const char* button : {"BackupButton", "RefreshBtn", "MaximizeAPOBtn", "PatchBtn", "StartCarmageddonBtn",
                               "ExportCurrentSlotBtn", "ImportSlotBtn"})
      QVERIFY2(visited.contains(QString::fromLatin1(button)), button);
  }

  // The control with the keyboard focus shows it plainly: a frame in the highlight colour,
  // which it does not show without the focus.
  void theFocusIsPlainOnButtonsAndLists() {
    Session s;
    const auto highlighted = [&](QWidget* control) {
      const QColor highlight = control->palette().color(QPalette::Active, QPalette::Highlight);
      const QImage shot = control->grab().toImage();
      int count = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) count += shot.pixelColor(x, y) == highlight;
      return count;
    };
    for (QWidget* control : {static_cast<QWidget*>(s.window->PatchBtn), static_cast<QWidget*>(s.window->SlotListBox)}) {
      s.window->MoneyComboBox->setFocus(Qt::TabFocusReason);
      // No selected row, whose highlight would count too.
      if (auto* list = qobject_cast<QAbstractItemView*>(control)) {
        list->selectionModel()->clearSelection();
        list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
      }
      const int without = highlighted(control);
      control->setFocus(Qt::TabFocusReason);
      QVERIFY(control->hasFocus());
      const int with = highlighted(control);
      // At least the frame's two-pixel outline round most of the control.
      QVERIFY2(with - without >= control->width() + control->height(),
               qPrintable(control->objectName() + QStringLiteral(": %1 -> %2").arg(without).arg(with)));
    }
  }

  void aClickLeavesTheFocusWhereItWas() {
    Session s;
    s.window->MoneyComboBox->setFocus();
    QTest::mouseClick(s.window->MaximizeAPOBtn, Qt::LeftButton);
    QCOMPARE(FocusedControl(*s.window), s.window->MoneyComboBox);
  }

  void ctrlSPatchesAndF5Refreshes() {
    Session s;
    ClickListRow(s.window->SlotListBox, 1);
    s.window->MoneyComboBox->setFocus();
    s.window->MoneyComboBox->lineEdit()->selectAll();
    QTest::keyClicks(s.window->MoneyComboBox, QStringLiteral("77"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Slot(std::span<const std::uint8_t>(s.Saved().data() + SlotRecordSize, SlotRecordSize)).Money(), 77);
    QCOMPARE(s.window->StatusBar->panelText(0), QStringLiteral("Slot 2 patched"));

    WriteFile(s.installation.savegame(), JoinBytes({PlayerSavegame(3), SlotRecordFixture(4, "Dave")}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(s.window->SlotListBox->count(), 4);
    QCOMPARE(s.dialogs.Errors(), QStringList());
  }

  // The slot list moves between slots as any list does, and the slot moved to is loaded.
  void theSlotListsKeysMoveBetweenSlots() {
    Session s;
    WriteFile(s.installation.savegame(), JoinBytes({PlayerSavegame(3), SlotRecordFixture(4, "Dave")}));
    QTest::keyClick(s.window.get(), Qt::Key_F5);
    s.window->SlotListBox->setFocus();
    const struct {
      Qt::Key key;
      int slot;
    } steps[] = {{Qt::Key_End, 4}, {Qt::Key_Up, 3}, {Qt::Key_Home, 1}, {Qt::Key_Down, 2},
                 {Qt::Key_PageDown, 4}, {Qt::Key_Right, 4}, {Qt::Key_PageUp, 1}};
    for (const auto& step : steps) {
      QTest::keyClick(s.window->SlotListBox, step.key);
      QCOMPARE(s.window->SlotListBox->selectedIndex() + 1, step.slot);
      QCOMPARE(s.window->CurrentSlot(), step.slot);
    }
    QCOMPARE(s.dialogs.Errors(), QStringList());
  }

  void deleteInTheSlotListAsksThenDeletes() {
    Session s;
    ClickListRow(s.window->SlotListBox, 1);
    s.window->SlotListBox->setFocus();
    s.dialogs.askAnswers.push_back(false);
    QTest::keyClick(s.window->SlotListBox, Qt::Key_Delete);
    QCOMPARE(s.dialogs.Texts("question").size(), 1);
    QCOMPARE(s.Saved(), PlayerSavegame(3));

    QTest::keyClick(s.window->SlotListBox, Qt::Key_Delete);  // Yes, the default
    QCOMPARE(ListEntries(s.window->SlotListBox), (QStringList{"Slot 1 > Alice", "Slot 2 > Carol"}));

    // Delete elsewhere is the box's own key: nothing is deleted.
    s.window->MoneyComboBox->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(s.window->SlotListBox->count(), 2);
    QCOMPARE(s.dialogs.Texts("question").size(), 2);
  }

  void menuKeysOpenTheFocusedListsMenu() {
    Session s;
    QWidget* window = s.window.get();
    for (const auto& [list, menu] : {std::pair<QWidget*, QMenu*>{s.window->SlotListBox, s.window->SlotBoxMenu},
                                     {s.window->ListBoxBoughtCars, s.window->ListBoxBoughtCarsMenu}}) {
      QVERIFY(MenuOpensOn(window, list, menu, Qt::Key_F10, Qt::ShiftModifier));
      QVERIFY(MenuOpensOn(window, list, menu, Qt::Key_Menu));
    }
    // Elsewhere the keys open no list's menu.
    QVERIFY(!MenuOpensOn(window, s.window->MoneyComboBox, s.window->SlotBoxMenu, Qt::Key_F10, Qt::ShiftModifier));
    QVERIFY(!MenuOpensOn(window, s.window->MoneyComboBox, s.window->ListBoxBoughtCarsMenu, Qt::Key_Menu));
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::KeyboardTest)
#include "keyboard_test.moc"
