// What the window shows stays readable: a status text too long for its panel keeps its end in
// view (shortened in the middle, whole in a tooltip); a dark colour scheme leaves no light text
// on the light-grey workspace; the rename box shows its whole caption and the current name
// selected; without a game folder the boxes are empty.
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "modal_probe.h"
#include "window/qt_editor_dialogs.h"
#include "window/form_exit_splash.h"
#include "window/status_panels.h"
#include "window/upgrade_spin_edit.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {

// Undoes the sRGB curve on each channel, then sums by weights that add up to 1, so black gives 0
// and white 1. Grey 0xEE (238/255 = 0.933) comes to about 0.855, and 0x2B to about 0.024.
double Luminance(const QColor& colour) {
  const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b) {
  // The lighter colour always goes on top, so the order of the arguments does not matter. The 0.05
  // keeps black from dividing by zero and sets the upper end: 1.05 / 0.05 = 21.
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Light text on dark faces, consistent in itself: 0xEE on 0x2B has a contrast of about 12. The
// same 0xEE on white has only about 1.2, which is how a widget that keeps a light face but takes
// its text colour from the scheme gets caught.
QPalette DarkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
  dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
  dark.setColor(QPalette::AlternateBase, QColor(0x2B, 0x2B, 0x2B));
  dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
  return dark;
}

// Every text drawn straight on `window`'s background (labels, check boxes, status panels) must
// stand out from it; fields must stand out from their own face.
void CheckReadable(const QWidget& window, const QString& what) {
  // Palettes are compared, not pixels, and labels and check boxes are all measured against this
  // one colour of the top window.
  const QColor background = window.palette().color(QPalette::Window);
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    const double contrast = Contrast(label->palette().color(QPalette::WindowText), background);
    // A failed check returns from this helper only. The caller runs on, so the dark-scheme test
    // still puts the application's palette back.
    QVERIFY2(contrast >= 4.5, qPrintable(what + ": " + label->text() + " " + QString::number(contrast)));
  }
  for (const QCheckBox* box : window.findChildren<QCheckBox*>()) {
    const double contrast = Contrast(box->palette().color(QPalette::WindowText), background);
    QVERIFY2(contrast >= 4.5, qPrintable(what + ": " + box->text()));
  }
  // The search is recursive, so it also reaches the line edits inside combo boxes and spin boxes.
  for (const QLineEdit* field : window.findChildren<QLineEdit*>()) {
    const double contrast = Contrast(field->palette().color(QPalette::Text), field->palette().color(QPalette::Base));
    QVERIFY2(contrast >= 4.5, qPrintable(what + ": field " + field->objectName()));
  }
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The windows and dialogs are local to a
// slot; the application's palette is shared by all of them.
class ReadableWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void aLongStatusKeepsItsEndAndShowsItWholeAsATooltip() {
    Installation installation;
    installation.PointConfigAtGame();
    ScriptedDialogs dialogs;
    auto window = StartWindow(installation, dialogs);
    StatusPanels* bar = window->StatusBar;
    const QString found = QStringLiteral("Game found: /home/player/.steam/debian-installation/steamapps/common/Carmageddon2 (Steam)");
    const QString path = QStringLiteral("/home/player/.steam/debian-installation/steamapps/common/Carmageddon2/DATA/SAVEDGAMES.ARS");
    bar->setPanelText(0, found);
    bar->setPanelText(1, path);
    const struct {
      int panel;
      QString text;
      QString end;
    } cases[] = {{0, found, QStringLiteral("(Steam)")}, {1, path, QStringLiteral("/SAVEDGAMES.ARS")}};
    for (const auto& c : cases) {
      QLabel* panel = bar->panel(c.panel);
      const QString shown = bar->shownText(c.panel);
      QVERIFY2(shown.endsWith(c.end), qPrintable(shown));
      // The whole text would pass the check of its end too; the ellipsis (U+2026) proves that it
      // really was shortened.
      QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
      // Measured in the panel's own font against the area inside its frame, so the shortened text
      // is not clipped again when drawn.
      QVERIFY(QFontMetrics(panel->font()).horizontalAdvance(shown) <= panel->contentsRect().width());
      QCOMPARE(panel->toolTip(), c.text);
      QCOMPARE(bar->panelText(c.panel), c.text);
      // The panel ends inside the window.
      QVERIFY(panel->mapTo(window.get(), QPoint(panel->width(), 0)).x() <= window->width());
    }
    // Panel 1 still holds the long path's tooltip here, so this also checks that a text that fits
    // clears it.
    bar->setPanelText(1, QStringLiteral("/short/path"));
    QCOMPARE(bar->shownText(1), QStringLiteral("/short/path"));
    QCOMPARE(bar->panel(1)->toolTip(), QString());
  }

  void aDarkColourSchemeLeavesEveryTextReadable() {
    const QPalette before = QApplication::palette();
    // Set before the window is built, so that construction already sees the dark scheme.
    QApplication::setPalette(DarkPalette());
    {
      // The block destroys the window and the splash before the old palette returns.
      Installation installation;
      installation.PointConfigAtGame();
      WriteFile(installation.savegame(), SlotRecordFixture(1, "Alice"));
      ScriptedDialogs dialogs;
      auto window = StartWindow(installation, dialogs);
      // CheckReadable skips labels without text, so the panel needs some to be measured.
      window->StatusBar->setPanelText(0, QStringLiteral("Ready..."));
      CheckReadable(*window, QStringLiteral("main window"));
      TFormExitSplash splash;
      CheckReadable(splash, QStringLiteral("exit splash"));
    }
    // The palette belongs to the whole application; left dark, it would carry over into the tests
    // that follow.
    QApplication::setPalette(before);
  }

  void theRenameBoxShowsItsCaptionAndTheNameSelected() {
    QtEditorDialogs dialogs;
    const QString caption = QStringLiteral("Enter new name for player (11ch max)");
    std::optional<std::u16string> answer;
    // InputBox blocks until the box closes. InspectModal's timer fires meanwhile, runs the checks
    // and rejects the box, which lets the call return.
    const bool opened = InspectModal([&] { answer = dialogs.InputBox(caption.toStdU16String(), u"Player Name:", u"Max"); },
                                     [&](QWidget& box) {
                                       auto* field = box.findChild<QLineEdit*>();
                                       // Leaves only the lambda on failure; the box is still
                                       // closed afterwards, so the test cannot hang on it.
                                       QVERIFY(field);
                                       QCOMPARE(field->text(), QStringLiteral("Max"));
                                       QCOMPARE(field->selectedText(), QStringLiteral("Max"));
                                       // Room for the caption beside the caption bar's icon and close button.
                                       QVERIFY(box.width() >= QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 80);
                                     });
    // The answer starts out empty, so the next check would also pass if no box had opened; this
    // one rules that out.
    QVERIFY(opened);
    QVERIFY(!answer);
  }

  void withoutAGameFolderTheBoxesAreEmpty() {
    Installation installation;  // no config.ini, no game found: the dialog is cancelled
    ScriptedDialogs dialogs;
    auto window = StartWindow(installation, dialogs);
    QVERIFY(!window->HasGameFolder());
    // The casts give the different box types one common pointer type for the list. Each box's text
    // is read from the line edit inside it.
    for (const QWidget* box : {static_cast<QWidget*>(window->MoneyComboBox), static_cast<QWidget*>(window->CarComboBox),
                               static_cast<QWidget*>(window->RacesComboBox), static_cast<QWidget*>(window->DifficultyComboBox)})
      QCOMPARE(box->findChild<QLineEdit*>()->text(), QString());
    QCOMPARE(window->EditDateTimeGameSaved->text(), QString());
    // Compares the text, not the number, so a field showing 0 fails as well.
    for (const UpgradeSpinEdit* edit : {window->UpgradeField(Level::kArmor), window->UpgradeField(Level::kArmorMax), window->UpgradeField(Level::kPower), window->UpgradeField(Level::kPowerMax),
                                        window->UpgradeField(Level::kOffense), window->UpgradeField(Level::kOffenseMax)})
      QCOMPARE(edit->text(), QString());
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::ReadableWindowTest)
#include "readable_window_test.moc"
