// What a screen reader is told: every control that takes the keyboard focus, in the main window
// and in the race progress and restore dialogs, has a name (through Qt's accessibility layer,
// which AT-SPI reads); a field with a label on screen is named after it, and the label is tied
// to it.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "window/popup_list_box.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {

// The name a reader gives `widget`: its accessible name, or on Linux, where an editable combo
// box's name is its text, the text of the label it is labelled by.
QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  if (!accessible) return {};
  for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
    if (qobject_cast<QComboBox*>(widget)) return label->text(QAccessible::Name).trimmed().remove(QLatin1Char(':')).trimmed();
  }
  return accessible->text(QAccessible::Name);
}

// The objectNames of the controls under `window` that take focus by Tab and have no name.
QStringList Unnamed(QWidget& window) {
  QStringList unnamed;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(&window)) continue;
    // A widget whose focus goes to another (a combo box's line edit) is named through that one.
    if (widget->focusProxy()) continue;
    if (AccessibleName(widget).trimmed().isEmpty())
      unnamed.append(widget->objectName() + QStringLiteral(" (") + widget->metaObject()->className() + ')');
  }
  return unnamed;
}

}  // namespace

class ScreenReaderTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void everyFocusableControlOfTheMainWindowHasAName() {
    GameSession s(PlayerSavegame(3));
    const QStringList unnamed = Unnamed(*s.window);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    // Named after their labels; the maxima and pictures by names of their own.
    const std::pair<QWidget*, const char*> named[] = {
        {s.window->SlotListBox, "Slots"},         {s.window->MoneyComboBox, "Money"},
        {s.window->CarComboBox, "Current car"},   {s.window->RacesComboBox, "Current race"},
        {static_cast<QWidget*>(s.window->ListBoxBoughtCars), "Bought cars"}, {s.window->EditDateTimeGameSaved, "Game saved on"},
        {s.window->DifficultyComboBox, "Difficulty"}, {s.window->CarDisplayer, "Car picture"},
        {s.window->RaceImage, "Race picture"},
    };
    for (const auto& [widget, name] : named) QCOMPARE(AccessibleName(widget), QString::fromLatin1(name));
    for (const char* maximum : {"ArmorMaxEdit", "PowerMaxEdit", "OffenseMaxEdit"}) {
      auto* field = s.window->findChild<QWidget*>(QString::fromLatin1(maximum));
      QVERIFY(field);
      QVERIFY2(AccessibleName(field).endsWith(QStringLiteral(" maximum")), maximum);
    }
    // A label's keyboard mnemonic and a reader's "labelled by" both go through its buddy.
    auto* moneyLabel = s.window->findChild<QLabel*>(QStringLiteral("MoneyLabel"));
    QVERIFY(moneyLabel);
    QCOMPARE(moneyLabel->buddy(), s.window->MoneyComboBox);
  }

  void everyFocusableControlOfTheDialogsHasAName() {
    GameSession s(PlayerSavegame(3));
    WriteFile(s.installation.savegame() + ".20191231-120000", PlayerSavegame(2));
    int checked = 0;
    s.dialogs.onModal = [&](QDialog& dialog) {
      ++checked;
      const QStringList unnamed = Unnamed(dialog);
      QVERIFY2(unnamed.isEmpty(), qPrintable(dialog.objectName() + ": " + unnamed.join(", ")));
      dialog.reject();
    };
    s.window->RaceProgressMenu->trigger();
    s.window->RestoreMenu->trigger();
    QCOMPARE(checked, 2);
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::ScreenReaderTest)
#include "screen_reader_test.moc"
