// The bought-car list of the main window and its commands, driven through their menu
// entries and clicks. They change the list on screen only: the savegame stays byte for byte
// as it was after every one of them.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "window/completing_combo_box.h"
#include "window/picture_panel.h"
#include "window/popup_list_box.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {

// Slot 1 owns "52 HellRod", "00 Eagle 3" and "10 Hick Pickup", in that order, and drives
// "01 Bugga".
Bytes TwoSlots() { return JoinBytes({SlotRecordFixture(1, "Alice"), SlotRecordFixture(2, "Bob")}); }
// In the record's order, not by number, so a list that sorted itself on loading would fail the
// comparisons below.
const QStringList kSlot1Cars{"52 HellRod", "00 Eagle 3", "10 Hick Pickup"};

// Keeps its own copy of the bytes the window was started on, so a test can compare the file with
// them at its end.
struct Session : GameSession {
  explicit Session(const Bytes& savegame) : GameSession(savegame), savegameBytes(savegame) {}
  // The savegame is as it was, with nothing beside it: no command here counts as a change.
  void checkSavegameUntouched() const {
    // An empty string means no difference. A failed QCOMPARE leaves only this helper and the
    // calling test runs on, so the tests call it as their last step.
    QCOMPARE(ByteDifference(Saved(), savegameBytes), QString());
    // An extra file, such as the automatic copy a first patch makes, fails here even if the
    // savegame itself is the same.
    QCOMPARE(DataFiles(), QStringList{"savedgames.ars"});
  }
  QStringList boughtCars() const { return ListEntries(window->ListBoxBoughtCars); }
  QString countLabel() const { return window->BoughtCarsCountLabel->text(); }
  // Types `text` into the car box as the user does, after emptying it.
  void typeIntoCarBox(const QString& text) const {
    // The keys go to the inner line edit. Backspace on the fully selected text empties it, so an
    // empty `text` leaves the box empty, while "07" is completed to "07 Street Machine".
    QLineEdit* field = window->CarComboBox->lineEdit();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(field, text);
  }
  // False if the window does not become active in time. QApplication::focusWidget() needs an
  // active window, so a test that checks the focus calls this first.
  bool activate() const {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
  }

  Bytes savegameBytes;
};

}  // namespace

// Each test, and each row of a `_data` table, builds its own Session, so no list, selection or box
// text carries over and the order of the tests does not matter.
class BoughtCarsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // `typed` counts only where `emptyTheBox` is true. `added` is the text expected in the box and
  // then in the list, whether or not it names a car.
  void addCurrentCarToOwned_data() {
    QTest::addColumn<bool>("withSlots");
    QTest::addColumn<bool>("emptyTheBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("added");
    QTest::newRow("car picked by typing") << true << true << "07" << "07 Street Machine";
    QTest::newRow("layout text, no slot loaded") << false << false << "" << "CarComboBox";
    QTest::newRow("emptied box") << true << true << "" << "";
  }
  void addCurrentCarToOwned() {
    QFETCH(bool, withSlots);
    QFETCH(bool, emptyTheBox);
    QFETCH(QString, typed);
    QFETCH(QString, added);
    // Without slots the savegame is an empty file: nothing is loaded, the list starts empty and
    // the car box still shows its layout text.
    Session s(withSlots ? TwoSlots() : Bytes{});
    const QStringList before = withSlots ? kSlot1Cars : QStringList();
    QCOMPARE(s.boughtCars(), before);
    if (emptyTheBox) s.typeIntoCarBox(typed);
    QCOMPARE(s.window->CarComboBox->currentText(), added);

    // Once from the bought-car list's menu, once from the car picture's.
    s.window->AddCurrentCarToOwnedMenu->trigger();
    // The same car again: duplicates are kept. With slot 1 loaded the list grows from 3 entries to
    // 5, without a slot from 0 to 2.
    s.window->CarPictureAddCurrentCarMenu->trigger();

    QCOMPARE(s.dialogs.Errors(), QStringList());
    QCOMPARE(s.boughtCars(), QStringList(before) << added << added);
    QCOMPARE(s.countLabel(), QString::number(before.size() + 2));
    s.checkSavegameUntouched();
  }

  void giveAllCarsThenResetToEagleOnly() {
    Session s(TwoSlots());
    s.window->GiveAllCarsMenu->trigger();
    const QStringList all = s.boughtCars();
    // 53 and not 56: the command replaces the slot's three cars instead of adding to them.
    QCOMPARE(all.size(), 53);
    QCOMPARE(all.first(), QStringLiteral("00 Eagle 3"));
    QCOMPARE(all.at(7), QStringLiteral("07 Street Machine"));
    QCOMPARE(all.last(), QStringLiteral("52 HellRod"));
    for (int i = 0; i < all.size(); ++i) {
      // Row i holds car number i, in two digits and a space: row 7 must start with "07 ". The
      // click test below relies on this when it uses a row as a car number.
      QVERIFY2(all.at(i).startsWith(QStringLiteral("%1 ").arg(i, 2, 10, QLatin1Char('0'))), qPrintable(all.at(i)));
    }
    QCOMPARE(s.countLabel(), QStringLiteral("53"));

    s.window->ResetToEagleOnlyMenu->trigger();
    QCOMPARE(s.boughtCars(), QStringList{"00 Eagle 3"});
    QCOMPARE(s.countLabel(), QStringLiteral("1"));
    QCOMPARE(s.dialogs.Errors(), QStringList());
    s.checkSavegameUntouched();
  }

  void removeCurrentCarTakesTheSelectedEntryOnce() {
    Session s(TwoSlots());
    QCOMPARE(s.window->ListBoxBoughtCars->selectedIndex(), -1);
    // With nothing selected the command does nothing and shows no error.
    s.window->RemoveCurrentCarMenu->trigger();
    QCOMPARE(s.boughtCars(), kSlot1Cars);
    QCOMPARE(s.countLabel(), QStringLiteral("3"));

    ClickListRow(s.window->ListBoxBoughtCars, 1);
    s.window->RemoveCurrentCarMenu->trigger();
    // The first removal clears the selection, so this one finds none. If the selection stayed on
    // row 1, "10 Hick Pickup" would go too and one entry would be left.
    s.window->RemoveCurrentCarMenu->trigger();
    QCOMPARE(s.boughtCars(), (QStringList{"52 HellRod", "10 Hick Pickup"}));
    QCOMPARE(s.countLabel(), QStringLiteral("2"));
    QCOMPARE(s.window->ListBoxBoughtCars->selectedIndex(), -1);
    QCOMPARE(s.dialogs.Errors(), QStringList());
    s.checkSavegameUntouched();
  }

  void clickOnAnEntryShowsThatCar_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("car");
    QTest::addColumn<bool>("picture");
    QTest::newRow("05 Lamb O'Genie") << 5 << "05 Lamb O'Genie" << true;
    QTest::newRow("00 Eagle 3") << 0 << "00 Eagle 3" << true;
    QTest::newRow("52 HellRod") << 52 << "52 HellRod" << true;
    QTest::newRow("39 Digga has no picture") << 39 << "39 Digga" << false;
  }
  void clickOnAnEntryShowsThatCar() {
    QFETCH(int, row);
    QFETCH(QString, car);
    QFETCH(bool, picture);
    Session s(TwoSlots());
    QVERIFY(s.activate());
    s.window->GiveAllCarsMenu->trigger();
    // Car 1 is in none of the rows tested, so the values checked after the click can come only
    // from the click.
    QCOMPARE(s.window->CarComboBox->currentText(), QStringLiteral("01 Bugga"));
    QVERIFY(s.window->CarPicture->hasPicture());
    // A QImage is a value: this one keeps the old picture when the panel shows another.
    const QImage before = s.window->CarPicture->picture();
    // Puts the focus elsewhere, so that the check at the end shows the click moved it to the list.
    s.window->MoneyComboBox->setFocus();

    ClickListRow(s.window->ListBoxBoughtCars, row);

    QCOMPARE(s.dialogs.Errors(), QStringList());
    QCOMPARE(s.window->CarComboBox->currentIndex(), row);
    QCOMPARE(s.window->CarComboBox->currentText(), car);
    QCOMPARE(s.window->SelectedCarNumber(), row);
    QCOMPARE(s.window->CarPicture->hasPicture(), picture);
    if (picture) QVERIFY(s.window->CarPicture->picture() != before);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.window->ListBoxBoughtCars));
    s.checkSavegameUntouched();
  }

  void clickOnAnUnknownCarFails() {
    // The known cars end at 52, so 53 is listed as an unknown one.
    Session s(SlotRecordFixture(1, "Alice", {0, 53}));
    QCOMPARE(s.boughtCars(), (QStringList{"00 Eagle 3", "Unknown car <53>"}));

    ClickListRow(s.window->ListBoxBoughtCars, 1);

    // The click reads the number from the entry's first two characters: "05 Lamb O'Genie" gives 5,
    // "Unknown car <53>" gives "Un", which is refused.
    QCOMPARE(DescribeDialogs(s.dialogs.shown),
             QStringList{QStringLiteral("error: ") + s.window->ApplicationTitle() + QStringLiteral(" | ''Un'' is not a valid integer value.")});
    // The car box is not changed.
    QCOMPARE(s.window->CarComboBox->currentText(), QStringLiteral("01 Bugga"));
    QCOMPARE(s.window->CarComboBox->currentIndex(), 1);
    QCOMPARE(s.window->SelectedCarNumber(), 1);
    s.checkSavegameUntouched();
  }

  void clickWithNothingSelectedFails() {
    Session s(TwoSlots());
    QCOMPARE(s.window->ListBoxBoughtCars->selectedIndex(), -1);
    // The list tells of a selection that is not there, as its click event would.
    Q_EMIT s.window->ListBoxBoughtCars->userSelected();

    // Unlike the remove command, which ignores a missing selection, the click handler reports the
    // index -1 as an error and leaves box and list alone.
    QCOMPARE(DescribeDialogs(s.dialogs.shown),
             QStringList{QStringLiteral("error: ") + s.window->ApplicationTitle() + QStringLiteral(" | List index out of bounds (-1)")});
    QCOMPARE(s.window->CarComboBox->currentText(), QStringLiteral("01 Bugga"));
    QCOMPARE(s.boughtCars(), kSlot1Cars);
    s.checkSavegameUntouched();
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::BoughtCarsTest)
#include "bought_cars_test.moc"
