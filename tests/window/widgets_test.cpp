// The editor's own small widgets, driven as the user drives them: keys, clicks, menus.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <limits>

#include "platform/errors.h"
#include "window/action_button.h"
#include "window/completing_combo_box.h"
#include "window/picture_panel.h"
#include "window/popup_list_box.h"
#include "window/status_panels.h"
#include "window/upgrade_spin_edit.h"

namespace {

// The three items start with different digits, so a single typed digit is enough to settle which
// one is meant: "2" can only lead to index 2.
const QStringList kMoneyItems{"65536", "16777216", "2130706432"};
// Four of these start with "0" and two with "05", so typing is ambiguous and the order in the list
// decides: "0" must give index 0, and "05" index 2 rather than 3.
const QStringList kCarItems{"01 Eagle R", "04 Annihilator", "05 Lamb O'Genie", "05b Lamb Spare",
                            "50 Fifty"};

// A shown, active top-level window, so that focus moves as it does for the user.
class Host : public QWidget {
 public:
  // The layout has to exist before add() is called, as add() goes through layout(). The host owns
  // it.
  Host() { setLayout(new QVBoxLayout); }

  template <typename WidgetType>
  WidgetType* add(WidgetType* widget) {
    // Putting a widget into the layout also makes it a child of the host, so the tests may pass in
    // widgets made with new and never delete them; they go when the host does.
    layout()->addWidget(widget);
    return widget;
  }

  // Returns false if the window has not become active within the time QTest allows. Callers check
  // the result, because keyboard focus is only given to widgets of an active window and the later
  // hasFocus() checks would fail for the wrong reason.
  bool showActive() {
    show();
    activateWindow();
    return QTest::qWaitForWindowActive(this);
  }
};

// Counts how often a menu opens and which list row was selected while it was open; the
// menu closes itself at once, as if the user had dismissed it.
class MenuProbe {
 public:
  // The connection keeps both this and list, so the probe has to stay where it was made, and the
  // list must still exist whenever the menu opens. Without a list only the openings are counted.
  explicit MenuProbe(const sw2::PopupListBox* list = nullptr) {
    menu.addAction("Command");
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this, list] {
      ++timesShown;
      if (list) {
        selectedWhileShown = list->selectedIndex();
      }
      // aboutToShow comes before the menu is visible, so closing it here directly would be too
      // early. The zero timer runs once the event loop turns, which also ends a menu that was
      // opened with a blocking exec().
      QTimer::singleShot(0, &menu, &QMenu::close);
    });
  }

  QMenu menu;
  int timesShown = 0;
  // Differs from -1, which selectedIndex() returns for no selection, so "the menu never opened
  // over a list" can be told from "it opened with nothing selected".
  int selectedWhileShown = -2;
};

// A right click as the window system delivers it: the button press, then the context menu
// event that the press brings about.
void rightClick(QWidget* widget, QPoint position) {
  // QTest sends just the press and the release to the widget. The context menu event has to be
  // sent separately, and after the press, so that a selection wrongly moved by the press would
  // already show when the menu opens.
  QTest::mouseClick(widget, Qt::RightButton, {}, position);
  QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
  QApplication::sendEvent(widget, &event);
}

// The smallest rectangle holding every pixel in which the two pictures differ.
QRect differenceBounds(const QImage& first, const QImage& second) {
  // Both pictures are brought to one format so that pixel() values compare directly. The loops run
  // over the size of the first picture, so the second must be at least as large.
  const QImage a = first.convertToFormat(QImage::Format_RGB32);
  const QImage b = second.convertToFormat(QImage::Format_RGB32);
  // Stays a null rectangle when no pixel differs, which is why callers test isValid() to learn
  // whether anything was drawn at all.
  QRect bounds;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        // Uniting with a null rectangle gives the other one, so the first differing pixel needs no
        // special case. Differences at (3, 2) and (7, 5) give a rectangle from 3 to 7 across and 2
        // to 5 down.
        bounds |= QRect(x, y, 1, 1);
      }
    }
  }
  return bounds;
}

// A spin edit that tells where its arrows are drawn.
class ProbedSpinEdit : public sw2::UpgradeSpinEdit {
 public:
  // initStyleOption() is protected in Qt's spin boxes, hence the subclass. The result depends on
  // the current size of the widget, so resize it before asking.
  QRect arrowRect(QStyle::SubControl arrow) const {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, this);
  }
};

}  // namespace

// QTest runs each private slot as a test of its own and feeds it the rows built by the slot of the
// same name ending in _data. A new test therefore needs a declaration here, and a table function
// must keep exactly the name of its test plus that ending.
class WidgetsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void comboCompletesTypedText_data();
  void comboCompletesTypedText();
  void comboDeletingDoesNotComplete_data();
  void comboDeletingDoesNotComplete();
  void comboKeepsCompletionWhenLeft();
  void comboLimitsTypedLengthAndReportsOnlyChanges();
  void comboReportsUserChangesAfterCompleting_data();
  void comboReportsUserChangesAfterCompleting();
  void comboProgramChangesAreQuiet();
  void comboReplaceItemsKeepsText();
  void comboSetItemIndexQuietly_data();
  void comboSetItemIndexQuietly();

  void spinStepsWithoutLimit_data();
  void spinStepsWithoutLimit();
  void spinTyping_data();
  void spinTyping();
  void spinShowsLongerValuesAndNeverCorrects();

  void listRightClickKeepsSelection();
  void listReportsUserSelection_data();
  void listReportsUserSelection();
  void listProgramChangesAreQuiet();

  void pictureShowsCaptionUntilPictureSet();
  void pictureStretchesOtherSizesSmoothly();
  void pictureAreaOpensPopupMenu();

  void statusPanelsHoldTextsSideBySide();


  void actionButtonFollowsAndTriggersAction();
  void actionButtonCentresEachLine();
};

// ---- CompletingComboBox ----

void WidgetsTest::comboCompletesTypedText_data() {
  // The values of each row below are given in the order of these columns, and the test fetches
  // them by column name and type; changing one side means changing the other.
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<int>("initialItem");  // -1: the field starts empty; else that item, all selected
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<int>("index");

  QTest::newRow("digit completes to the item") << kMoneyItems << -1 << "2" << "2130706432"
                                               << "130706432" << 2;
  // After "2" the field holds "2130706432" with everything behind the 2 marked. The "3" replaces
  // that marked part, leaving "23", which begins no item, so nothing is filled in and no item is
  // current.
  QTest::newRow("next key replaces the filled-in part") << kMoneyItems << -1 << "23" << "23" << ""
                                                        << -1;
  QTest::newRow("typing over a wholly selected field") << kMoneyItems << 0 << "2" << "2130706432"
                                                       << "130706432" << 2;
  // Each key replaces the part filled in after the one before. At the last "6" nothing is left to
  // fill in, so nothing is marked, yet item 0 is still current.
  QTest::newRow("whole item typed") << kMoneyItems << -1 << "65536" << "65536" << "" << 0;
  QTest::newRow("first of several items") << kCarItems << -1 << "0" << "01 Eagle R" << "1 Eagle R"
                                          << 0;
  // The "0" first fills in "01 Eagle R"; the "5" then replaces "1 Eagle R", giving "05". Items 2
  // and 3 both begin so, and the earlier one wins.
  QTest::newRow("second key narrows to the first match")
      << kCarItems << -1 << "05" << "05 Lamb O'Genie" << " Lamb O'Genie" << 2;
  QTest::newRow("text beginning no item stays") << kCarItems << -1 << "7x" << "7x" << "" << -1;
  QTest::newRow("letter case ignored, item's text shown")
      << QStringList{"Annie", "Eagle R"} << -1 << "ea" << "Eagle R" << "gle R" << 1;
}

void WidgetsTest::comboCompletesTypedText() {
  QFETCH(QStringList, items);
  QFETCH(int, initialItem);
  QFETCH(QString, keys);

  sw2::CompletingComboBox box;
  box.addItems(items);
  // Adding items to an empty Qt combo box makes the first one current, so -1 is needed to start
  // from an empty field.
  box.setItemIndexQuietly(initialItem);
  // For a row that starts on an item, this makes the first key replace the whole text instead of
  // being added to it. In an empty field it does nothing.
  box.lineEdit()->selectAll();

  QTest::keyClicks(&box, keys);

  QTEST(box.currentText(), "text");
  QTEST(box.lineEdit()->selectedText(), "selected");
  QTEST(box.currentIndex(), "index");
  // The marked part is the end of the field, so the next key replaces exactly it.
  if (box.lineEdit()->hasSelectedText()) {
    QCOMPARE(box.lineEdit()->selectionEnd(), box.currentText().size());
  }
}

void WidgetsTest::comboDeletingDoesNotComplete_data() {
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<int>("deletingKey");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("index");

  // If deleting completed the text as typing does, the removed part would come straight back and
  // the user could never get from "2130706432" to a plain "2".
  QTest::newRow("backspace removes the filled-in part")
      << kMoneyItems << "2" << int(Qt::Key_Backspace) << "2" << -1;
  QTest::newRow("delete removes the filled-in part")
      << kMoneyItems << "2" << int(Qt::Key_Delete) << "2" << -1;
  // "12" is item 1. Backspace leaves "1", which is the whole of item 0, so that item becomes
  // current although nothing is filled in.
  QTest::newRow("deleting back to a whole item selects it")
      << QStringList{"1", "12"} << "12" << int(Qt::Key_Backspace) << "1" << 0;
}

void WidgetsTest::comboDeletingDoesNotComplete() {
  QFETCH(QStringList, items);
  QFETCH(QString, keys);
  QFETCH(int, deletingKey);

  sw2::CompletingComboBox box;
  box.addItems(items);
  box.setItemIndexQuietly(-1);
  QTest::keyClicks(&box, keys);
  // Made only after the typing, so that the count below covers the deleting key alone.
  QSignalSpy changes(&box, &sw2::CompletingComboBox::userChanged);

  QTest::keyClick(&box, Qt::Key(deletingKey));

  QTEST(box.currentText(), "text");
  QVERIFY(!box.lineEdit()->hasSelectedText());
  QTEST(box.currentIndex(), "index");
  QCOMPARE(changes.count(), 1);
}

void WidgetsTest::comboKeepsCompletionWhenLeft() {
  Host host;
  auto* box = host.add(new sw2::CompletingComboBox);
  auto* other = host.add(new QLineEdit);
  box->addItems(kMoneyItems);
  box->setItemIndexQuietly(-1);
  QVERIFY(host.showActive());
  box->setFocus();
  QTRY_VERIFY(box->hasFocus());
  QSignalSpy changes(box, &sw2::CompletingComboBox::userChanged);

  QTest::keyClicks(box, "2");
  other->setFocus();
  QTRY_VERIFY(other->hasFocus());

  QCOMPARE(box->currentText(), QString("2130706432"));
  QCOMPARE(box->currentIndex(), 2);
  QCOMPARE(changes.count(), 1);  // leaving the field is no change of the user's

  // Nor does passing through the field make an item of a text the program put there.
  box->replaceItems(kCarItems);
  // This text equals item 0 letter for letter, so looking the text up when the field is left would
  // show as index 0 instead of -1.
  box->setEditText("01 Eagle R");
  box->setFocus();
  QTRY_VERIFY(box->hasFocus());
  other->setFocus();
  QTRY_VERIFY(other->hasFocus());
  QCOMPARE(box->currentText(), QString("01 Eagle R"));
  QCOMPARE(box->currentIndex(), -1);
  QCOMPARE(changes.count(), 1);
}

void WidgetsTest::comboLimitsTypedLengthAndReportsOnlyChanges() {
  sw2::CompletingComboBox box;
  box.setMaxTypedLength(10);
  // The list is empty here, so no completion mixes with the counts: one accepted key is one
  // change.
  box.setItemIndexQuietly(-1);
  QSignalSpy changes(&box, &sw2::CompletingComboBox::userChanged);

  QTest::keyClicks(&box, "12345678901");
  QCOMPARE(box.currentText(), QString("1234567890"));
  QCOMPARE(changes.count(), 10);  // the refused eleventh key changed nothing

  // Moving the cursor is a key press but changes no text, so it must not be reported.
  QTest::keyClick(&box, Qt::Key_Left);
  QTest::keyClick(&box, Qt::Key_Home);
  QCOMPARE(changes.count(), 10);

  // A longer text from the program is shown whole; typing cannot lengthen it, deleting can
  // shorten it.
  box.setEditText("MoneyComboBox");
  // Set again while the field already holds 13 characters, to show that applying the limit does
  // not cut a text that is there.
  box.setMaxTypedLength(10);
  QCOMPARE(box.currentText(), QString("MoneyComboBox"));
  QTest::keyClick(&box, Qt::Key_End);
  QTest::keyClicks(&box, "x");
  QCOMPARE(box.currentText(), QString("MoneyComboBox"));
  QTest::keyClick(&box, Qt::Key_Backspace);
  QCOMPARE(box.currentText(), QString("MoneyComboBo"));
  // Of the keys since the last count only Backspace changed the text: the "x" was refused, and
  // setEditText() is the program's doing. So ten becomes eleven.
  QCOMPARE(changes.count(), 11);

  // A paste is cut to the room left.
  box.lineEdit()->selectAll();
  QTest::keyClicks(&box, "7");
  QGuiApplication::clipboard()->setText("123456789012");
  QTest::keySequence(&box, QKeySequence::Paste);
  // The "7" replaced the whole text and left room for nine of the twelve characters on the
  // clipboard. It counts as one change and the paste, however long, as another: 11 + 2 = 13.
  QCOMPARE(box.currentText(), QString("7123456789"));
  QCOMPARE(changes.count(), 13);

  // Also a paste from the field's own menu.
  box.lineEdit()->setSelection(2, 5);  // "23456" makes room for five
  // Sent to the line edit and not to the combo box, because it is the field's own editing menu
  // that is wanted.
  QContextMenuEvent menuRequest(QContextMenuEvent::Mouse, QPoint(5, 5),
                                box.lineEdit()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(box.lineEdit(), &menuRequest);
  // This is the object name Qt gives the menu of a line edit; the menu can be found as a child of
  // the field while it is open.
  auto* menu = box.lineEdit()->findChild<QMenu*>("qt_edit_menu");
  QVERIFY(menu);
  QAction* paste = nullptr;
  for (QAction* action : menu->actions()) {
    // Compared by its beginning, since the shortcut may follow the label in the same text, and
    // through QLineEdit's own translation, so that it matches whatever language is loaded.
    if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
      paste = action;
    }
  }
  QVERIFY(paste);
  paste->trigger();
  menu->close();
  // The clipboard still holds "123456789012". Without the marked "23456" the field has five
  // characters, so "12345" goes in between "71" and "789".
  QCOMPARE(box.currentText(), QString("7112345789"));
  QCOMPARE(changes.count(), 14);
}

namespace {
// Passed through the data table as int and turned back in the test's switch.
enum class UserChange { Keystroke, DownKey, PopupClick };
}  // namespace

void WidgetsTest::comboReportsUserChangesAfterCompleting_data() {
  QTest::addColumn<int>("change");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("index");

  QTest::newRow("keystroke") << int(UserChange::Keystroke) << "2130706432" << 2;
  QTest::newRow("down key picks the next item") << int(UserChange::DownKey) << "65536" << 0;
  QTest::newRow("click in the drop-down list") << int(UserChange::PopupClick) << "16777216" << 1;
}

void WidgetsTest::comboReportsUserChangesAfterCompleting() {
  QFETCH(int, change);

  Host host;
  auto* box = host.add(new sw2::CompletingComboBox);
  box->addItems(kMoneyItems);
  box->setItemIndexQuietly(-1);
  QVERIFY(host.showActive());
  box->setFocus();

  QStringList textsSeen;
  QList<int> indexesSeen;
  // Records what a listener sees at the very moment of the signal. Completion and index must be
  // settled before userChanged goes out, and looking only afterwards would not show a signal sent
  // too early.
  connect(box, &sw2::CompletingComboBox::userChanged, box, [&] {
    textsSeen << box->currentText();
    indexesSeen << box->currentIndex();
  });

  switch (UserChange(change)) {
    case UserChange::Keystroke:
      QTest::keyClicks(box, "2");
      break;
    case UserChange::DownKey:
      QTest::keyClick(box, Qt::Key_Down);
      break;
    case UserChange::PopupClick: {
      box->showPopup();
      QAbstractItemView* list = box->view();
      QTRY_VERIFY(list->isVisible());
      // visualRect() gives viewport coordinates, so the move and the click below must go to the
      // viewport, not to the view itself.
      const QPoint itemCentre = list->visualRect(list->model()->index(1, 0)).center();
      QTest::mouseMove(list->viewport(), itemCentre);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemCentre);
      QTRY_VERIFY(!list->isVisible());
      break;
    }
  }

  QFETCH(QString, text);
  QFETCH(int, index);
  // Comparing whole lists also checks the count: a second signal, or one sent with a half-finished
  // text, adds an entry and fails.
  QCOMPARE(textsSeen, QStringList{text});
  QCOMPARE(indexesSeen, QList<int>{index});
  QCOMPARE(box->currentText(), text);
}

void WidgetsTest::comboProgramChangesAreQuiet() {
  sw2::CompletingComboBox box;
  // The calls below mix Qt's own methods, such as setCurrentIndex() and clear(), with those of the
  // class, since neither kind may be reported as a change by the user. Index 9 lies past the end
  // of the five items.
  QSignalSpy changes(&box, &sw2::CompletingComboBox::userChanged);

  box.addItems(kMoneyItems);
  box.setCurrentIndex(1);
  box.setEditText("7x");
  box.replaceItems(kCarItems);
  box.setItemIndexQuietly(2);
  box.setItemIndexQuietly(9);
  box.clear();

  QCOMPARE(changes.count(), 0);
}

void WidgetsTest::comboReplaceItemsKeepsText() {
  sw2::CompletingComboBox box;
  box.addItems(kMoneyItems);
  box.setItemIndexQuietly(1);

  box.replaceItems({"16777216", "99"});
  QCOMPARE(box.currentText(), QString("16777216"));
  // The kept text is also item 0 of the new list, but replaceItems() does not look it up: the
  // field keeps its text and no item is current.
  QCOMPARE(box.currentIndex(), -1);
  QCOMPARE(box.count(), 2);

  QTest::keyClick(&box, Qt::Key_End);
  QTest::keyClicks(&box, "x");
  box.replaceItems(kCarItems);
  QCOMPARE(box.currentText(), QString("16777216x"));
  QCOMPARE(box.currentIndex(), -1);
  QCOMPARE(box.itemText(4), kCarItems[4]);
}

void WidgetsTest::comboSetItemIndexQuietly_data() {
  QTest::addColumn<int>("item");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("index");

  QTest::newRow("item in the list") << 1 << "16777216" << 1;
  QTest::newRow("last item") << 2 << "2130706432" << 2;
  // The list has indexes 0 to 2, so 3 is treated just like -1: empty field, no current item.
  QTest::newRow("past the end") << 3 << "" << -1;
  QTest::newRow("none") << -1 << "" << -1;
}

void WidgetsTest::comboSetItemIndexQuietly() {
  QFETCH(int, item);

  sw2::CompletingComboBox box;
  box.addItems(kMoneyItems);
  box.setItemIndexQuietly(item);
  QTEST(box.currentText(), "text");
  QTEST(box.currentIndex(), "index");

  // Also after the user has typed something else over the same current item.
  box.setItemIndexQuietly(item);
  // For item 1 the typing gives "167772167x", which setting the index must turn back into
  // "16777216". For the rows without an item it leaves "7x", which must be cleared again.
  QTest::keyClick(&box, Qt::Key_End);
  QTest::keyClicks(&box, "7x");
  box.setItemIndexQuietly(item);
  QTEST(box.currentText(), "text");
  QTEST(box.currentIndex(), "index");
}

// ---- UpgradeSpinEdit ----

void WidgetsTest::spinStepsWithoutLimit_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("text");

  // Typing is held to two characters, as spinTyping() shows, but stepping is not, so 99 goes on to
  // 100.
  QTest::newRow("stepUp past two digits") << 99 << "stepUp" << "100";
  QTest::newRow("stepDown below zero") << 0 << "stepDown" << "-1";
  QTest::newRow("up key") << 99 << "up key" << "100";
  QTest::newRow("down key") << 0 << "down key" << "-1";
  QTest::newRow("down key far below zero") << -1000 << "down key" << "-1001";
  // Page Up moves ten at once: 95 + 10 = 105.
  QTest::newRow("page up key") << 95 << "page up key" << "105";
  QTest::newRow("up arrow click") << 99 << "up arrow" << "100";
  QTest::newRow("down arrow click") << 0 << "down arrow" << "-1";
  // The one end there is: a step past the largest int leaves the value as it is instead of
  // wrapping to a negative one.
  QTest::newRow("stops at the largest int") << std::numeric_limits<int>::max() << "stepUp"
                                            << "2147483647";
}

void WidgetsTest::spinStepsWithoutLimit() {
  QFETCH(int, start);
  QFETCH(QString, how);

  ProbedSpinEdit spin;
  // The widget is never shown, so it gets a size here; the places of the arrows are worked out
  // from it.
  spin.resize(60, 22);
  spin.setValue(start);
  if (how == "stepUp") {
    spin.stepUp();
  } else if (how == "stepDown") {
    spin.stepDown();
  } else if (how == "up key") {
    QTest::keyClick(&spin, Qt::Key_Up);
  } else if (how == "down key") {
    QTest::keyClick(&spin, Qt::Key_Down);
  } else if (how == "page up key") {
    QTest::keyClick(&spin, Qt::Key_PageUp);
  } else {
    // Every other value of "how" ends here, and anything but "up arrow" means the down arrow, so a
    // new way of stepping needs a branch of its own above.
    const QRect arrow = spin.arrowRect(how == "up arrow" ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown);
    QVERIFY(arrow.isValid());
    QTest::mouseClick(&spin, Qt::LeftButton, {}, arrow.center());
  }

  QTEST(spin.text(), "text");
  QCOMPARE(spin.value(), spin.text().toInt());
}

void WidgetsTest::spinTyping_data() {
  QTest::addColumn<QString>("keys");  // "." stands for the locale's decimal separator
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("value");

  QTest::newRow("two characters at most") << "123" << "12" << 12;
  QTest::newRow("letters refused") << "1a2" << "12" << 12;
  QTest::newRow("blank refused") << " 7" << "7" << 7;
  QTest::newRow("nothing typed reads 0") << "" << "" << 0;
  QTest::newRow("minus alone reads 0") << "-" << "-" << 0;
  QTest::newRow("negative") << "-5" << "-5" << -5;
  QTest::newRow("plus sign") << "+7" << "+7" << 7;
  // The separator takes up one of the two characters, so no digit can follow. The text stays as
  // typed, but it is no whole number and reads as 0.
  QTest::newRow("decimal separator reads 0") << "1." << "1." << 0;
}

void WidgetsTest::spinTyping() {
  QFETCH(QString, keys);

  sw2::UpgradeSpinEdit spin;
  // A new control starts at 30, so the field has to be emptied before the keys of the row are
  // typed.
  QCOMPARE(spin.text(), QString("30"));
  spin.selectAll();
  QTest::keyClick(&spin, Qt::Key_Backspace);
  // The same replacement is made in the expected text below, so the rows hold in any locale.
  QTest::keyClicks(&spin, QString(keys).replace('.', spin.locale().decimalPoint()));

  QFETCH(QString, text);
  QCOMPARE(spin.text(), QString(text).replace('.', spin.locale().decimalPoint()));
  QTEST(spin.value(), "value");
}

void WidgetsTest::spinShowsLongerValuesAndNeverCorrects() {
  Host host;
  auto* spin = host.add(new sw2::UpgradeSpinEdit);
  auto* other = host.add(new QLineEdit);
  QVERIFY(host.showActive());

  // Three digits, one more than can be typed: a value set by the program is shown whole and counts
  // as acceptable input.
  spin->setValue(250);
  QCOMPARE(spin->text(), QString("250"));
  QCOMPARE(spin->value(), 250);
  QVERIFY(spin->hasAcceptableInput());

  spin->setFocus();
  QTRY_VERIFY(spin->hasFocus());
  QTest::keyClick(spin, Qt::Key_End);
  QTest::keyClicks(spin, "5");
  QCOMPARE(spin->text(), QString("250"));  // typing cannot make it longer
  QTest::keyClick(spin, Qt::Key_Backspace);
  QCOMPARE(spin->text(), QString("25"));  // but it can be shortened
  QTest::keyClicks(spin, "5");
  QCOMPARE(spin->text(), QString("25"));

  QTest::keyClick(spin, Qt::Key_Backspace);
  QTest::keyClick(spin, Qt::Key_Backspace);
  QTest::keyClicks(spin, "-");
  other->setFocus();
  QTRY_VERIFY(other->hasFocus());
  QCOMPARE(spin->text(), QString("-"));  // no correction when leaving
  QCOMPARE(spin->value(), 0);

  // Longer than the typing limit and negative, the likeliest kind of value to be cut or clamped
  // when focus merely passes through.
  spin->setValue(-1234);
  spin->setFocus();
  QTRY_VERIFY(spin->hasFocus());
  other->setFocus();
  QTRY_VERIFY(other->hasFocus());
  QCOMPARE(spin->text(), QString("-1234"));
  QVERIFY(spin->hasAcceptableInput());
}

// ---- PopupListBox ----

void WidgetsTest::listRightClickKeepsSelection() {
  Host host;
  auto* list = host.add(new sw2::PopupListBox);
  list->addItems({"Slot 1", "Slot 2", "Slot 3"});
  list->setCurrentRow(0);
  MenuProbe probe(list);
  list->setPopupMenu(&probe.menu);
  QVERIFY(host.showActive());
  QSignalSpy selections(list, &sw2::PopupListBox::userSelected);

  // Row 2 is clicked while row 0 is selected. The probe looks during the opening itself, so a
  // selection that moved and was put back afterwards would be noticed too.
  rightClick(list->viewport(), list->visualItemRect(list->item(2)).center());

  QCOMPARE(probe.timesShown, 1);
  QCOMPARE(probe.selectedWhileShown, 0);
  QCOMPARE(list->selectedIndex(), 0);
  QCOMPARE(selections.count(), 0);

  // Null takes the menu away: the next right click opens nothing, so the count stays at 1, and the
  // selection still does not move.
  list->setPopupMenu(nullptr);
  rightClick(list->viewport(), list->visualItemRect(list->item(1)).center());
  QCOMPARE(probe.timesShown, 1);
  QCOMPARE(list->selectedIndex(), 0);
}

void WidgetsTest::listReportsUserSelection_data() {
  QTest::addColumn<int>("startRow");
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("argument");  // the row clicked (-1: below the entries) or the key
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("signals");

  QTest::newRow("click another entry") << 0 << "click" << 2 << 2 << 1;
  // A click on the entry already selected is reported although the row does not change, whereas a
  // key that cannot move, as on the last entry below, is not.
  QTest::newRow("click the selected entry") << 1 << "click" << 1 << 1 << 1;
  QTest::newRow("click below the entries") << 1 << "click" << -1 << 1 << 0;
  QTest::newRow("ctrl+click keeps the entry selected") << 1 << "ctrl+click" << 1 << 1 << 1;
  QTest::newRow("down key") << 0 << "key" << int(Qt::Key_Down) << 1 << 1;
  QTest::newRow("down key on the last entry") << 2 << "key" << int(Qt::Key_Down) << 2 << 0;
  QTest::newRow("up key") << 2 << "key" << int(Qt::Key_Up) << 1 << 1;
  QTest::newRow("home key") << 2 << "key" << int(Qt::Key_Home) << 0 << 1;
  QTest::newRow("end key") << 0 << "key" << int(Qt::Key_End) << 2 << 1;
  // All three entries fit into the 200 pixel high list, so one page down reaches the last.
  QTest::newRow("page down key") << 0 << "key" << int(Qt::Key_PageDown) << 2 << 1;
}

void WidgetsTest::listReportsUserSelection() {
  QFETCH(int, startRow);
  QFETCH(QString, how);
  QFETCH(int, argument);

  sw2::PopupListBox list;
  list.resize(200, 200);
  list.addItems({"Slot 1", "Slot 2", "Slot 3"});
  list.setCurrentRow(startRow);
  QSignalSpy selections(&list, &sw2::PopupListBox::userSelected);

  if (how == "key") {
    QTest::keyClick(&list, Qt::Key(argument));
  } else {
    // With no row given, the point lies five pixels above the bottom of the viewport. The check
    // that follows makes sure that no entry is there, or the row would test the wrong thing.
    const QPoint where = argument >= 0 ? list.visualItemRect(list.item(argument)).center()
                                       : QPoint(20, list.viewport()->height() - 5);
    QVERIFY(argument >= 0 || !list.itemAt(where));
    const Qt::KeyboardModifiers modifiers = how == "ctrl+click" ? Qt::ControlModifier : Qt::NoModifier;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, where);
  }

  QTEST(list.selectedIndex(), "row");
  QTEST(int(selections.count()), "signals");
}

void WidgetsTest::listProgramChangesAreQuiet() {
  sw2::PopupListBox list;
  QSignalSpy selections(&list, &sw2::PopupListBox::userSelected);
  QCOMPARE(list.selectedIndex(), -1);

  list.addItems({"Slot 1", "Slot 2", "Slot 3"});
  list.setCurrentRow(1);
  QCOMPARE(list.selectedIndex(), 1);
  // Selects without going through setCurrentRow(), to show that selectedIndex() follows the
  // selection itself.
  list.item(2)->setSelected(true);
  QCOMPARE(list.selectedIndex(), 2);
  list.clear();
  QCOMPARE(list.selectedIndex(), -1);
  list.addItem("Slot 1");

  QCOMPARE(selections.count(), 0);
}

// ---- PicturePanel ----

void WidgetsTest::pictureShowsCaptionUntilPictureSet() {
  sw2::PicturePanel panel;
  QCOMPARE(panel.size(), QSize(195, 152));
  // The frame is one pixel wide on every side: 195 - 2 = 193 and 152 - 2 = 150.
  QCOMPARE(panel.imageArea()->geometry(), QRect(1, 1, 193, 150));
  QCOMPARE(panel.frameStyle(), QFrame::Panel | QFrame::Sunken);
  QCOMPARE(panel.lineWidth(), 1);

  const QImage blank = panel.grab().toImage();
  panel.setCaption("Missing image");
  const QImage withCaption = panel.grab().toImage();
  const QRect captionDrawn = differenceBounds(blank, withCaption);
  QVERIFY(captionDrawn.isValid());
  // Centred: about as much room on either side.
  QVERIFY(qAbs(captionDrawn.left() - (195 - 1 - captionDrawn.right())) <= 2);
  // Pixels run from 0 to 151, so 151 - bottom() is the number of free rows below the caption, to
  // be compared with top(), the number above it.
  QVERIFY(qAbs(captionDrawn.top() - (152 - 1 - captionDrawn.bottom())) <= 2);
  QVERIFY(!panel.hasPicture());

  QImage picture(193, 150, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // Red is the column and green the row, both below 256, so no two pixels are alike and a
      // shift or stretch by even one pixel shows.
      picture.setPixel(x, y, qRgb(x, y, (x * 7 + y * 3) & 0xFF));
    }
  }
  panel.setPicture(picture);
  QVERIFY(panel.hasPicture());
  QCOMPARE(panel.picture(), picture);
  // Drawn pixel for pixel over the whole inside, the caption nowhere to be seen.
  const QImage shown = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown.copy(1, 1, 193, 150), picture);
  // The corner belongs to the frame, which the picture must leave untouched.
  QCOMPARE(shown.pixel(0, 0), withCaption.convertToFormat(QImage::Format_RGB32).pixel(0, 0));

  panel.clearPicture();
  QVERIFY(!panel.hasPicture());
  QVERIFY(panel.picture().isNull());
  // The caption was not set again, so the panel must have kept it while the picture was shown.
  QCOMPARE(panel.grab().toImage(), withCaption);
}

void WidgetsTest::pictureStretchesOtherSizesSmoothly() {
  sw2::PicturePanel panel;
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(1, 0, qRgb(0, 255, 0));
  picture.setPixel(0, 1, qRgb(0, 0, 255));
  picture.setPixel(1, 1, qRgb(255, 255, 255));
  panel.setPicture(picture);

  const QImage area = panel.imageArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(area.size(), QSize(193, 150));
  // Smoothly, as the toolkit scales: each corner keeps its colour, and between them the
  // colours blend (a plain stretch would show four blocks of one colour each).
  const auto expectNear = [&area](QPoint at, QRgb wanted) {
    const QRgb pixel = area.pixel(at);
    QVERIFY2(qAbs(qRed(pixel) - qRed(wanted)) <= 8 && qAbs(qGreen(pixel) - qGreen(wanted)) <= 8 &&
                 qAbs(qBlue(pixel) - qBlue(wanted)) <= 8,
             qPrintable(QStringLiteral("%1,%2 is %3").arg(at.x()).arg(at.y()).arg(pixel, 8, 16)));
  };
  expectNear({0, 0}, qRgb(255, 0, 0));
  expectNear({192, 0}, qRgb(0, 255, 0));
  expectNear({0, 149}, qRgb(0, 0, 255));
  expectNear({192, 149}, qRgb(255, 255, 255));
  // Halfway along the top, red and green in equal parts; in the middle, all four.
  expectNear({96, 0}, qRgb(128, 128, 0));
  // The mean of the four corners: each channel is 255 in two of them and 0 in the other two, which
  // gives about 128.
  expectNear({96, 75}, qRgb(128, 128, 128));
}

void WidgetsTest::pictureAreaOpensPopupMenu() {
  Host host;
  auto* panel = host.add(new sw2::PicturePanel);
  MenuProbe probe;
  QVERIFY(host.showActive());

  // Before a menu is set, a right click must open nothing. The click goes to the inner image area,
  // which covers all but the frame, so the panel has to answer for it.
  rightClick(panel->imageArea(), QPoint(50, 50));
  QCOMPARE(probe.timesShown, 0);

  panel->setPopupMenu(&probe.menu);
  rightClick(panel->imageArea(), QPoint(50, 50));
  QCOMPARE(probe.timesShown, 1);
}

// ---- StatusPanels ----

void WidgetsTest::statusPanelsHoldTextsSideBySide() {
  sw2::StatusPanels bar;
  bar.resize(600, 19);
  const QImage empty = bar.grab().toImage();

  bar.setPanelText(0, "Slot 3");
  QCOMPARE(bar.panelText(0), QString("Slot 3"));
  QCOMPARE(bar.panelText(1), QString());
  const QRect firstDrawn = differenceBounds(empty, bar.grab().toImage());
  QVERIFY(firstDrawn.isValid());
  QVERIFY(firstDrawn.right() < 150);

  // Emptied so that the next difference from the empty bar comes from the second panel alone.
  bar.setPanelText(0, QString());
  // The leading "<b>" must appear as plain characters and not be taken for markup; the 300 letters
  // are far too wide for a bar of 600 pixels.
  const QString longText = QString("<b>") + QString(300, 'W');
  bar.setPanelText(1, longText);
  QCOMPARE(bar.panelText(1), longText);
  const QRect secondDrawn = differenceBounds(empty, bar.grab().toImage());
  QVERIFY(secondDrawn.isValid());
  QVERIFY(secondDrawn.left() > 150);
  // Too long for its panel: shortened in the middle, its end in view, drawn inside the panel.
  QVERIFY(bar.shownText(1).startsWith(QString("<b>W")));
  QVERIFY(bar.shownText(1).endsWith(QString(3, 'W')));
  // This is the ellipsis character, standing where the middle was left out. panelText() still
  // returns the full text.
  QVERIFY(bar.shownText(1).contains(QChar(0x2026)));
  QVERIFY(secondDrawn.right() < 599);

  // Panels 0 and 1 are used above. An index past them and a negative one must both throw, when
  // writing as well as when reading.
  QVERIFY_THROWS_EXCEPTION(sw2::ListIndexError, bar.setPanelText(2, "x"));
  QVERIFY_THROWS_EXCEPTION(sw2::ListIndexError, bar.panelText(-1));
}

// ---- ActionButton ----

void WidgetsTest::actionButtonFollowsAndTriggersAction() {
  sw2::ActionButton button;
  QCOMPARE(button.focusPolicy(), Qt::TabFocus);  // Tab reaches it, a click gives it no focus
  QSignalSpy clicks(&button, &QAbstractButton::clicked);
  QTest::mouseClick(&button, Qt::LeftButton);
  QCOMPARE(clicks.count(), 1);

  // Declared after the button, so both actions are destroyed before it, one of them while still
  // bound. The button must cope with its action going first.
  QAction patch("Let's\nPatch\nThis");
  QAction other("Other");
  QSignalSpy patchTriggers(&patch, &QAction::triggered);
  QSignalSpy otherTriggers(&other, &QAction::triggered);

  button.bindAction(&patch);
  QCOMPARE(button.text(), QString("Let's\nPatch\nThis"));
  QTest::mouseClick(&button, Qt::LeftButton);
  QCOMPARE(patchTriggers.count(), 1);

  patch.setText("Patched");
  QCOMPARE(button.text(), QString("Patched"));
  patch.setEnabled(false);
  QVERIFY(!button.isEnabled());
  patch.setEnabled(true);
  QVERIFY(button.isEnabled());

  // Binding another action has to cut every tie to the first: its later text must not reach the
  // button, and a click must not trigger it, so its count stays at 1.
  button.bindAction(&other);
  QCOMPARE(button.text(), QString("Other"));
  patch.setText("No longer shown");
  QCOMPARE(button.text(), QString("Other"));
  QTest::mouseClick(&button, Qt::LeftButton);
  QCOMPARE(otherTriggers.count(), 1);
  QCOMPARE(patchTriggers.count(), 1);
}

void WidgetsTest::actionButtonCentresEachLine() {
  sw2::ActionButton button;
  button.resize(160, 70);
  const QImage blank = button.grab().toImage();
  // Two lines of very different width, in letters without detached parts such as the dot of an
  // "i", so that an empty row can only lie between the lines.
  button.setText("WWWWWWWW\nI");
  const QImage drawn = button.grab().toImage();

  // Split the drawn text at the empty rows between its two lines.
  const QRect all = differenceBounds(blank, drawn);
  QVERIFY(all.isValid());
  QList<QRect> lines;
  for (int y = all.top(); y <= all.bottom(); ++y) {
    // Each strip is one pixel high and has its own origin, so the result lies at row 0 and is
    // moved back down by y.
    const QRect row = differenceBounds(blank.copy(0, y, 160, 1), drawn.copy(0, y, 160, 1));
    if (!row.isValid()) {
      continue;
    }
    const QRect placed = row.translated(0, y);
    // A new line starts when at least one empty row lies in between. If the last line ends at row
    // 30, row 31 still belongs to it, while row 32 after an empty 31 begins the next.
    if (lines.isEmpty() || placed.top() > lines.last().bottom() + 1) {
      lines << placed;
    } else {
      lines.last() |= placed;
    }
  }
  QCOMPARE(lines.size(), 2);
  // Confirms that the short line is much narrower, as the check for centring below proves little
  // if both are about equally wide.
  QVERIFY(lines[0].width() > 3 * lines[1].width());
  for (const QRect& line : lines) {
    // The button is 160 wide, so its middle is at 80. Centring the text only as a block would
    // leave the short line well to the left.
    QVERIFY2(qAbs(line.center().x() - 80) <= 2, qPrintable(QString::number(line.center().x())));
  }
}

int main(int argc, char** argv) {
  // Must come before QApplication is made, as it picks its platform then. With this one the tests
  // run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  WidgetsTest test;
  // Returns 0 only if no test failed. The arguments are passed on, so single tests can be chosen
  // by name on the command line.
  return QTest::qExec(&test, argc, argv);
}

#include "widgets_test.moc"
