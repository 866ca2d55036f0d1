// The car and race boxes of a started window: what a pick or a typed key leads to (the
// car number, the preview pictures, the mission tick, the focus, the error box), and that
// the program's own changes to the boxes lead to nothing.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "window/completing_combo_box.h"
#include "window/picture_panel.h"
#include "window/popup_list_box.h"
#include "window_test_support.h"

using sw2::CompletingComboBox;
using sw2::TFormMain;
using sw2::test::Installation;
using sw2::test::PickFromList;
using sw2::test::ScriptedDialogs;

namespace {

// A started, shown and active window on a scratch installation with an empty savegame, so
// the boxes hold the catalogues and no slot has set them.
struct StartedWindow {
  StartedWindow() {
    installation.PointConfigAtGame();
    sw2::test::WriteFile(installation.savegame(), {});
    window = sw2::test::StartWindow(installation, dialogs);
  }
  bool activate() {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
  }

  Installation installation;
  ScriptedDialogs dialogs;
  std::unique_ptr<TFormMain> window;
};

// Replaces the box's text by typing `keys` over all of it; an empty `keys` deletes it.
void TypeOver(CompletingComboBox* box, const QString& keys) {
  box->lineEdit()->selectAll();
  if (keys.isEmpty()) {
    QTest::keyClick(box, Qt::Key_Backspace);
  } else {
    QTest::keyClicks(box, keys);
  }
}

QWidget* FocusedControl(const TFormMain& window) {
  QWidget* widget = QApplication::focusWidget();
  while (widget && widget->parentWidget() != &window) widget = widget->parentWidget();
  return widget;
}

}  // namespace

class SelectionTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void carPickSetsNumberPictureAndFocus_data();
  void carPickSetsNumberPictureAndFocus();
  void carTextThatIsNoNumberShowsErrorAndKeepsNumber();
  void raceChoiceTicksMissionAndShowsPicture();
  void raceChoiceLeavesFocus();
  void emptiedBoxChangesNothing();
  void programChangesRunNoHandler();
  void refreshComboKnowsOnlyItsOwnNames();
};

void SelectionTest::carPickSetsNumberPictureAndFocus_data() {
  QTest::addColumn<QString>("how");  // "pick": from the drop-down list; "type": keys
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("number");
  QTest::addColumn<bool>("picture");

  QTest::newRow("pick 05") << "pick" << "05 Lamb O'Genie" << "05 Lamb O'Genie" << 5 << true;
  QTest::newRow("pick 39, the car without picture") << "pick" << "39 Digga" << "39 Digga" << 39 << false;
  QTest::newRow("pick the last car") << "pick" << "52 HellRod" << "52 HellRod" << 52 << true;
  QTest::newRow("type 05, completed") << "type" << "05" << "05 Lamb O'Genie" << 5 << true;
  QTest::newRow("type 9, no such picture") << "type" << "9" << "9" << 9 << false;
  QTest::newRow("type 53, no such car") << "type" << "53" << "53" << 53 << false;
}

void SelectionTest::carPickSetsNumberPictureAndFocus() {
  QFETCH(QString, how);
  QFETCH(QString, input);
  QFETCH(bool, picture);

  StartedWindow w;
  TFormMain& window = *w.window;
  QVERIFY(w.activate());
  // Start from another car with a picture shown and the focus elsewhere, so every change shows.
  window.CarComboBox->setItemIndexQuietly(1);
  window.editor().CarTextChanged();
  QCOMPARE(window.SelectedCarNumber(), 1);
  QVERIFY(window.CarPicture->hasPicture());
  const QImage firstPicture = window.CarPicture->picture();
  window.SlotListBox->setFocus();
  QTRY_COMPARE(FocusedControl(window), static_cast<QWidget*>(window.SlotListBox));

  if (how == "pick") {
    PickFromList(window.CarComboBox, input);
  } else {
    TypeOver(window.CarComboBox, input);
  }

  QTEST(window.CarComboBox->currentText(), "text");
  QTEST(window.SelectedCarNumber(), "number");
  QCOMPARE(window.CarPicture->hasPicture(), picture);
  if (picture) {
    QCOMPARE(window.CarPicture->picture().size(), QSize(193, 150));
    QVERIFY(window.CarPicture->picture() != firstPicture);
  } else {
    QCOMPARE(window.CarPicture->caption(), QString("Missing image"));
  }
  QCOMPARE(FocusedControl(window), static_cast<QWidget*>(window.CarComboBox));
  QCOMPARE(w.dialogs.Errors(), QStringList());
}

void SelectionTest::carTextThatIsNoNumberShowsErrorAndKeepsNumber() {
  StartedWindow w;
  TFormMain& window = *w.window;
  PickFromList(window.CarComboBox, "05 Lamb O'Genie");
  QCOMPARE(window.SelectedCarNumber(), 5);
  QVERIFY(window.CarPicture->hasPicture());
  const QImage picture = window.CarPicture->picture();

  // "x" typed after "0" makes the key "0x", which is no number.
  window.CarComboBox->lineEdit()->setCursorPosition(1);
  QTest::keyClicks(window.CarComboBox, "x");
  QCOMPARE(window.CarComboBox->currentText(), QString("0x5 Lamb O'Genie"));
  QCOMPARE(w.dialogs.Errors(), QStringList{"''0x'' is not a valid integer value."});
  QCOMPARE(window.SelectedCarNumber(), 5);
  QCOMPARE(window.CarPicture->picture(), picture);

  // Typed over the whole text: "7" is car 7, then "7x" fails and keeps it.
  w.dialogs.shown.clear();
  TypeOver(window.CarComboBox, "7");
  QCOMPARE(window.SelectedCarNumber(), 7);
  QVERIFY(!window.CarPicture->hasPicture());
  QTest::keyClicks(window.CarComboBox, "x");
  QCOMPARE(window.CarComboBox->currentText(), QString("7x"));
  QCOMPARE(w.dialogs.Errors(), QStringList{"''7x'' is not a valid integer value."});
  QCOMPARE(w.dialogs.shown.front().title, QString("Slotwright 2 v0.2.0.3"));
  QCOMPARE(window.SelectedCarNumber(), 7);

  // The box goes on working after the error.
  TypeOver(window.CarComboBox, "9");
  QCOMPARE(window.SelectedCarNumber(), 9);
  QCOMPARE(w.dialogs.Errors().size(), 1);
}

void SelectionTest::raceChoiceTicksMissionAndShowsPicture() {
  StartedWindow w;
  TFormMain& window = *w.window;
  QVERIFY(w.activate());
  window.MissionEnabledCheckBox->setChecked(false);
  QVERIFY(!window.RacePicture->hasPicture());

  PickFromList(window.RacesComboBox, "40 Mission : Carpocalypse Now!");
  QVERIFY(window.MissionEnabledCheckBox->isChecked());
  QVERIFY(window.RacePicture->hasPicture());
  QCOMPARE(window.RacePicture->picture().size(), QSize(193, 150));
  const QImage missionPicture = window.RacePicture->picture();

  // A race that is no mission leaves the tick as it is.
  PickFromList(window.RacesComboBox, "01 Nice Beaver");
  QVERIFY(window.MissionEnabledCheckBox->isChecked());
  QVERIFY(window.RacePicture->hasPicture());
  QVERIFY(window.RacePicture->picture() != missionPicture);

  QTest::mouseClick(window.MissionEnabledCheckBox, Qt::LeftButton);
  QVERIFY(!window.MissionEnabledCheckBox->isChecked());
  PickFromList(window.RacesComboBox, "02 Rocky Too");
  QVERIFY(!window.MissionEnabledCheckBox->isChecked());

  // "00" counts as a mission (0 is a multiple of four) and has no picture (RACE-1).
  TypeOver(window.RacesComboBox, "00");
  QCOMPARE(window.RacesComboBox->currentText(), QString("00"));
  QVERIFY(window.MissionEnabledCheckBox->isChecked());
  QVERIFY(!window.RacePicture->hasPicture());
  QCOMPARE(window.RacePicture->caption(), QString("Missing image"));

  // A race key that is no number: the error box, and the tick and picture stay.
  PickFromList(window.RacesComboBox, "08 Mission : Eye of the Beaver");
  QVERIFY(window.RacePicture->hasPicture());
  const QImage picture = window.RacePicture->picture();
  QTest::mouseClick(window.MissionEnabledCheckBox, Qt::LeftButton);
  TypeOver(window.RacesComboBox, "ab");
  QCOMPARE(w.dialogs.Errors(), (QStringList{"''a'' is not a valid integer value.", "''ab'' is not a valid integer value."}));
  QVERIFY(!window.MissionEnabledCheckBox->isChecked());
  QCOMPARE(window.RacePicture->picture(), picture);
}

void SelectionTest::raceChoiceLeavesFocus() {
  StartedWindow w;
  TFormMain& window = *w.window;
  QVERIFY(w.activate());
  window.SlotListBox->setFocus();
  QTRY_COMPARE(FocusedControl(window), static_cast<QWidget*>(window.SlotListBox));

  PickFromList(window.RacesComboBox, "12 Mission : Outbreak!");
  QVERIFY(window.RacePicture->hasPicture());
  QCOMPARE(FocusedControl(window), static_cast<QWidget*>(window.SlotListBox));

  // Nor when the user types in the race box: the focus stays there.
  window.RacesComboBox->setFocus();
  QTRY_COMPARE(FocusedControl(window), static_cast<QWidget*>(window.RacesComboBox));
  TypeOver(window.RacesComboBox, "3");
  QCOMPARE(window.RacesComboBox->currentText(), QString("30 Going Down"));
  QCOMPARE(FocusedControl(window), static_cast<QWidget*>(window.RacesComboBox));
}

void SelectionTest::emptiedBoxChangesNothing() {
  StartedWindow w;
  TFormMain& window = *w.window;
  PickFromList(window.CarComboBox, "05 Lamb O'Genie");
  PickFromList(window.RacesComboBox, "04 Mission : Boulder Dash");
  QTest::mouseClick(window.MissionEnabledCheckBox, Qt::LeftButton);
  QVERIFY(!window.MissionEnabledCheckBox->isChecked());
  const QImage carPicture = window.CarPicture->picture();
  const QImage racePicture = window.RacePicture->picture();
  QVERIFY(!carPicture.isNull());
  QVERIFY(!racePicture.isNull());

  TypeOver(window.CarComboBox, "");
  TypeOver(window.RacesComboBox, "");

  QCOMPARE(window.CarComboBox->currentText(), QString());
  QCOMPARE(window.RacesComboBox->currentText(), QString());
  QCOMPARE(window.SelectedCarNumber(), 5);
  QCOMPARE(window.CarPicture->picture(), carPicture);
  QCOMPARE(window.RacePicture->picture(), racePicture);
  QVERIFY(!window.MissionEnabledCheckBox->isChecked());
  QVERIFY(w.dialogs.shown.empty());
}

void SelectionTest::programChangesRunNoHandler() {
  StartedWindow w;
  TFormMain& window = *w.window;
  QVERIFY(w.activate());
  PickFromList(window.CarComboBox, "05 Lamb O'Genie");
  window.MissionEnabledCheckBox->setChecked(false);
  window.SlotListBox->setFocus();
  QTRY_COMPARE(FocusedControl(window), static_cast<QWidget*>(window.SlotListBox));
  const QImage carPicture = window.CarPicture->picture();
  QVERIFY(!window.RacePicture->hasPicture());

  window.CarComboBox->setItemIndexQuietly(39);
  window.RacesComboBox->setItemIndexQuietly(39);
  QCOMPARE(window.CarComboBox->currentText(), QString("39 Digga"));
  QCOMPARE(window.RacesComboBox->currentText(), QString("40 Mission : Carpocalypse Now!"));
  window.CarComboBox->replaceItems({"7x", "12 Other"});
  window.RacesComboBox->replaceItems({"ab"});
  window.CarComboBox->setItemIndexQuietly(0);
  window.RacesComboBox->setItemIndexQuietly(0);
  window.CarComboBox->setEditText("7x");
  QVERIFY(window.editor().RefreshCombo(QString("cars").toStdU16String()));
  QVERIFY(window.editor().RefreshCombo(QString("races").toStdU16String()));
  window.CarComboBox->setItemIndexQuietly(12);

  QCOMPARE(window.SelectedCarNumber(), 5);
  QCOMPARE(window.CarPicture->picture(), carPicture);
  QVERIFY(!window.RacePicture->hasPicture());
  QVERIFY(!window.MissionEnabledCheckBox->isChecked());
  QCOMPARE(FocusedControl(window), static_cast<QWidget*>(window.SlotListBox));
  QVERIFY(w.dialogs.shown.empty());

  // Only the follow-up asked for by name acts on what the boxes now show.
  window.editor().CarTextChanged();
  QCOMPARE(window.SelectedCarNumber(), 12);
}

void SelectionTest::refreshComboKnowsOnlyItsOwnNames() {
  StartedWindow w;
  TFormMain& window = *w.window;
  window.CarComboBox->replaceItems({"only"});
  window.RacesComboBox->replaceItems({"only"});

  for (const char* name : {"Cars", "CARS", "Races", "car", "", "races "}) {
    QVERIFY(window.editor().RefreshCombo(QString(name).toStdU16String()));
  }
  QCOMPARE(window.CarComboBox->count(), 1);
  QCOMPARE(window.RacesComboBox->count(), 1);

  // Refilling keeps what the box shows and selects no item.
  window.CarComboBox->setEditText("12 typed");
  QVERIFY(window.editor().RefreshCombo(QString("cars").toStdU16String()));
  QVERIFY(window.editor().RefreshCombo(QString("cars").toStdU16String()));
  QCOMPARE(window.CarComboBox->count(), 53);
  QCOMPARE(window.CarComboBox->currentText(), QString("12 typed"));
  QCOMPARE(window.CarComboBox->currentIndex(), -1);
  QCOMPARE(window.CarComboBox->itemText(0), QString("00 Eagle 3"));
  QCOMPARE(window.CarComboBox->itemText(52), QString("52 HellRod"));
  QCOMPARE(window.RacesComboBox->count(), 1);
  QVERIFY(window.editor().RefreshCombo(QString("races").toStdU16String()));
  QCOMPARE(window.RacesComboBox->count(), 40);
}

SW2_WINDOW_TEST_MAIN(SelectionTest)

#include "selection_test.moc"
