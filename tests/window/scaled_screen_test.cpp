// Every dialog fits the screen it opens on: a 1600 x 1000 screen at QT_SCALE_FACTOR=2 offers
// 800 x 500 (SW2_TEST_SCREEN=1600x900@1.5 gives another), and the race progress, restore,
// rename, game chooser and question dialogs all fit on it with their buttons in view; what
// scrolls scrolls only once the screen's room is used.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "catalogue/catalogue.h"
#include "editor/race_progress_form.h"
#include "editor/restore_form.h"
#include "modal_probe.h"
#include "savegame/slot.h"
#include "window/picture_panel.h"
#include "window/qt_editor_dialogs.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {

// Fails unless `dialog` lies within the free area of its screen and each push button in it lies
// within the dialog.
void CheckFits(QWidget& dialog, const QString& what) {
  // Both rectangles are in screen coordinates. frameGeometry() counts the window frame as well, so
  // a title bar pushed off the screen fails the check even when the contents fit.
  const QRect area = dialog.screen()->availableGeometry();
  QVERIFY2(area.contains(dialog.frameGeometry()),
           qPrintable(what + QStringLiteral(": %1x%2 at %3,%4 on %5x%6")
                                 .arg(dialog.frameGeometry().width()).arg(dialog.frameGeometry().height())
                                 .arg(dialog.frameGeometry().x()).arg(dialog.frameGeometry().y())
                                 .arg(area.width()).arg(area.height())));
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    // A hidden button may never have been laid out, so its geometry proves nothing about the
    // dialog.
    if (!button->isVisible()) continue;
    // A button's own position is relative to its direct parent; mapTo() turns it into dialog
    // coordinates, so buttons nested in panels can be compared with dialog.rect().
    const QRect at(button->mapTo(&dialog, QPoint(0, 0)), button->size());
    QVERIFY2(dialog.rect().contains(at), qPrintable(what + ": " + button->text()));
  }
}

// The screen the test runs on: width, height and scale, from SW2_TEST_SCREEN ("1600x900@1.5").
struct TestScreen {
  int width = 1600;
  int height = 1000;
  QByteArray scale = "2";
};
TestScreen ScreenOfTheTest() {
  TestScreen screen;
  const QRegularExpressionMatch given =
      QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)@([0-9.]+)$")).match(qEnvironmentVariable("SW2_TEST_SCREEN"));
  if (given.hasMatch()) screen = {given.captured(1).toInt(), given.captured(2).toInt(), given.captured(3).toLatin1()};
  return screen;
}

void CheckDialogFits(const QString& what, const std::function<void()>& open) {
  // The result of InspectModal is checked as well as the fit, so a failed inspection fails the
  // test under the name in `what`.
  QVERIFY2(InspectModal(open, [&](QWidget& dialog) { CheckFits(dialog, what); }), qPrintable(what));
}

EarlierCopy CopyNamed(const std::string& name, int slotCount) {
  EarlierCopy copy;
  copy.fileName = name;
  copy.path = "/home/player/.wine/drive_c/Program Files/Carmageddon 2/DATA/" + name;
  // The result is dereferenced unchecked, so `name` must be one that ParseCopyName accepts for
  // savedgames.ars.
  copy.name = *ParseCopyName("savedgames.ars", name);
  for (int n = 1; n <= slotCount; ++n) {
    const Bytes record = SlotRecordFixture(n, "Player" + std::to_string(n));
    copy.bytes.insert(copy.bytes.end(), record.begin(), record.end());
  }
  return copy;
}

}  // namespace

class ScaledScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void theScreenIsScaled() {
    const TestScreen screen = ScreenOfTheTest();
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    const double scale = screen.scale.toDouble();
    QCOMPARE(area.size(), QSize(qRound(screen.width / scale), qRound(screen.height / scale)));
  }

  // The race groups scroll only in a direction where the dialog has taken all the room the
  // screen offers, and never both ways while room is left.
  void raceProgressUsesTheRoomBeforeScrolling() {
    QWidget owner;
    QtEditorDialogs dialogs(&owner);
    const Bytes record = SlotRecordFixture(1, "Alice");
    RaceProgressForm progress(Slot(std::span<const std::uint8_t>(record)), 1, LoadCatalogue("Races"), 8);
    QVERIFY(InspectModal([&] { dialogs.ShowRaceProgress(progress); }, [&](QWidget& dialog) {
      const QRect area = dialog.screen()->availableGeometry();
      const auto* groups = dialog.findChild<QScrollArea*>(QStringLiteral("GroupsArea"));
      QVERIFY(groups);
      const QString size = QStringLiteral("%1x%2 on %3x%4").arg(dialog.frameGeometry().width())
                               .arg(dialog.frameGeometry().height()).arg(area.width()).arg(area.height());
      // Room left: more than the frame allowance plus a little.
      const bool widthLeft = dialog.frameGeometry().width() < area.width() - 40;
      const bool heightLeft = dialog.frameGeometry().height() < area.height() - 60;
      if (groups->horizontalScrollBar()->isVisible()) QVERIFY2(!widthLeft, qPrintable("scrolls sideways, " + size));
      if (groups->verticalScrollBar()->isVisible()) QVERIFY2(!heightLeft, qPrintable("scrolls down, " + size));
      // Every race box can be reached: none is wider than the groups' view.
      for (const QCheckBox* box : groups->widget()->findChildren<QCheckBox*>())
        QVERIFY2(box->width() <= groups->viewport()->width() + 1, qPrintable(box->text()));
    }));
  }

  void everyDialogFits() {
    QWidget owner;
    QtEditorDialogs dialogs(&owner);

    const Bytes record = SlotRecordFixture(1, "Alice");
    RaceProgressForm progress(Slot(std::span<const std::uint8_t>(record)), 1, LoadCatalogue("Races"), 8);
    CheckDialogFits(QStringLiteral("race progress"), [&] { dialogs.ShowRaceProgress(progress); });

    std::vector<EarlierCopy> copies;
    for (int i = 0; i < 12; ++i)
      copies.push_back(CopyNamed("savedgames.ars.auto-202001" + std::to_string(10 + i) + "-030405", 3 + i));
    const Bytes now = JoinBytes({SlotRecordFixture(1, "Alice"), SlotRecordFixture(2, "Bob")});
    RestoreForm restore(copies, SavegameBytes(now.begin(), now.end()),
                        u"/home/player/.wine/drive_c/Program Files/Carmageddon 2/DATA/savedgames.ars");
    CheckDialogFits(QStringLiteral("restore"), [&] { dialogs.ShowRestore(restore); });

    CheckDialogFits(QStringLiteral("rename"), [&] {
      dialogs.InputBox(u"Enter new name for player (11ch max)", u"Player Name:", u"Alice");
    });
    CheckDialogFits(QStringLiteral("game chooser"), [&] {
      dialogs.ChooseGame(u"Choose your Carma2.exe", u"Carmageddon 2 is installed in more than one place. Which one do you play?",
                         {{u"/home/player/.local/share/Steam/steamapps/common/Carmageddon2/a/rather/deep/folder/of/the/game/",
                           u"Steam"},
                          {u"/home/player/Games/carmageddon-2/drive_c/GOG Games/Carmageddon 2/", u"Wine prefix"}});
    });
    CheckDialogFits(QStringLiteral("delete question"), [&] {
      dialogs.Ask(u"Slotwright 2", u"Delete slot 3 > Max?\r\n\r\n\"Restore an earlier copy...\" brings it back.",
                  DefaultAnswer::kYes);
    });
    CheckDialogFits(QStringLiteral("exit splash"), [&] { dialogs.ShowExitSplash(); });
  }

  // The pictures are stored at their 96-dpi size; on the scaled screen the window shows each
  // smoothly scaled by Qt to the area's device pixels, not pixel-doubled.
  void picturesAreScaledSmoothly() {
    if (ScreenOfTheTest().scale != "2") QSKIP("the sizes compared are those of scale 2");
    Installation installation;
    ScriptedDialogs scripted;
    installation.PointConfigAtGame();
    WriteFile(installation.savegame(), {});
    const std::unique_ptr<TFormMain> window = StartWindow(installation, scripted);
    window->CarComboBox->setItemIndexQuietly(5);
    window->editor().CarTextChanged();
    QVERIFY(window->CarPicture->hasPicture());
    const QImage stored = window->CarPicture->picture();
    QCOMPARE(stored.size(), QSize(193, 150));

    const QPixmap grabbed = window->CarPicture->imageArea()->grab();
    QCOMPARE(grabbed.devicePixelRatio(), 2.0);
    const QImage shown = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(386, 300));
    const auto differenceTo = [&shown](const QImage& other) {
      const QImage expected = other.convertToFormat(QImage::Format_RGB32);
      double sum = 0;
      for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
          const QRgb a = shown.pixel(x, y);
          const QRgb b = expected.pixel(x, y);
          sum += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
      }
      return sum / (shown.width() * shown.height() * 3);
    };
    const double toSmooth = differenceTo(stored.scaled(386, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const double toDoubled = differenceTo(stored.scaled(386, 300, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    QVERIFY2(toSmooth < 0.5, qPrintable(QString::number(toSmooth)));
    QVERIFY2(toDoubled > 2 * toSmooth, qPrintable(QString::number(toDoubled)));
  }
};

}  // namespace sw2::test

// A 1600 x 1000 screen at scale 2 (or SW2_TEST_SCREEN's), on the offscreen platform.
int main(int argc, char** argv) {
  const QString config = QDir::temp().filePath(QStringLiteral("sw2-scaled-screen-%1.json").arg(QCoreApplication::applicationPid()));
  {
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    const sw2::test::TestScreen screen = sw2::test::ScreenOfTheTest();
    file.write(QStringLiteral(R"({"screens": [{"name": "scaled", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(screen.width).arg(screen.height).toUtf8());
    qputenv("QT_SCALE_FACTOR", screen.scale);
  }
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  int result = 0;
  {
    QApplication application(argc, argv);
    sw2::test::ScaledScreenTest test;
    result = QTest::qExec(&test, argc, argv);
  }
  QFile::remove(config);
  return result;
}
#include "scaled_screen_test.moc"
