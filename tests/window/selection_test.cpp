// The car and race boxes of a started window: a pick or typed keys reach the editor and its
// answer shows (the picture, the focus), and the program's own changes to the boxes lead to
// nothing. What the choices do is tested on the editor (tests/editor/car_and_race_boxes_test.cpp).
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "catalogue/catalogue.h"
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
  void programChangesRunNoHandler();
};

void SelectionTest::carPickSetsNumberPictureAndFocus_data() {
  QTest::addColumn<QString>("how");  // "pick": from the drop-down list; "type": keys
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("number");
  QTest::addColumn<bool>("picture");

  QTest::newRow("pick 05") << "pick" << "05 Lamb O'Genie" << "05 Lamb O'Genie" << 5 << true;
  QTest::newRow("pick 39, the car without picture") << "pick" << "39 Digga" << "39 Digga" << 39 << false;
  QTest::newRow("type 05, completed") << "type" << "05" << "05 Lamb O'Genie" << 5 << true;
  QTest::newRow("type 9, the picture of car 09") << "type" << "9" << "9" << 9 << true;
  QTest::newRow("type 53, no such picture") << "type" << "53" << "53" << 53 << false;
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
  window.ShowCarItems(sw2::LoadCatalogue("Cars"));
  window.ShowRaceItems(sw2::LoadCatalogue("Races"));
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

SW2_WINDOW_TEST_MAIN(SelectionTest)

#include "selection_test.moc"
