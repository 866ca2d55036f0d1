// The program's own game chooser, driven as the player drives it (what the editor does with
// its answer is tested on the editor, tests/editor/installs_test.cpp).
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "window/qt_editor_dialogs.h"
#include "window/game_chooser.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {

// Runs `step` on the first modal dialog that comes up while the caller waits in it.
void WhenModal(std::function<void(QWidget*)> step) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, step = std::move(step)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    step(modal);
  });
  poll->start();
}

}  // namespace

class GameChooserTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The program's own chooser, driven as the player drives it.
  void chooserAnswersAsClicked_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");  // -2: cancelled
    QTest::newRow("OK takes the first, selected at once") << "ok" << 0;
    QTest::newRow("a click on the second, then OK") << "second ok" << 1;
    QTest::newRow("a double click on the third") << "double third" << 2;
    QTest::newRow("Other...") << "other" << kChooseOther;
    QTest::newRow("Escape") << "escape" << -2;
  }
  void chooserAnswersAsClicked() {
    QFETCH(QString, action);
    QFETCH(int, answer);
    const std::vector<GameChoice> choices{{u"/home/p/.steam/steam/steamapps/common/Carmageddon2/", u"Steam"},
                                          {u"/home/p/.wine/drive_c/GOG Games/Carmageddon 2/", u"Wine prefix ~/.wine"},
                                          {u"/home/p/Games/gog/drive_c/GOG Games/Carmageddon 2/", u"Lutris"}};
    QStringList rows;
    bool clicked = false;
    WhenModal([&](QWidget* modal) {
      auto* list = modal->findChild<QListWidget*>(QStringLiteral("GameList"));
      if (!list) {
        modal->close();
        return;
      }
      for (int i = 0; i < list->count(); ++i) rows.append(list->item(i)->text());
      clicked = true;
      const auto rowCentre = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
      if (action == "ok") {
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
      } else if (action == "second ok") {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
      } else if (action == "double third") {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
      } else if (action == "other") {
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("OtherButton")), Qt::LeftButton);
      } else {
        QTest::keyClick(modal, Qt::Key_Escape);
      }
      // A step that did not close the dialog must not leave the test waiting.
      if (modal->isVisible()) modal->close();
    });
    QtEditorDialogs real;
    const std::optional<int> chosen = real.ChooseGame(u"Choose your Carma2.exe", u"Which one?", choices);

    QVERIFY(clicked);
    QCOMPARE(rows, (QStringList{"/home/p/.steam/steam/steamapps/common/Carmageddon2/  (Steam)",
                                "/home/p/.wine/drive_c/GOG Games/Carmageddon 2/  (Wine prefix ~/.wine)",
                                "/home/p/Games/gog/drive_c/GOG Games/Carmageddon 2/  (Lutris)"}));
    QCOMPARE(chosen.value_or(-2), answer);
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::GameChooserTest)
#include "game_chooser_test.moc"
