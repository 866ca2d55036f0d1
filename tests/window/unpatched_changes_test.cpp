// Edits in the boxes that were not patched: a click on another slot, "Refresh all", a rename,
// an import and closing the window ask before the edits would be lost, and do what the answer
// says.
#include <QCheckBox>
#include <QTest>
#include <memory>

#include "savegame/slot.h"
#include "savegame/slot_record.h"
#include "window/action_button.h"
#include "window/popup_list_box.h"
#include "window/race_progress_dialog.h"
#include "window/upgrade_spin_edit.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {

const char* const kNames[] = {"Alice", "Bob", "Carol"};

// Slot 2 holds what the boxes show by their first byte only: car 308 (shown as 52) and a
// mission race with "Mission enabled" off (shown ticked). Neither is an edit.
Bytes Record(int n) {
  Slot slot(SlotRecordFixture(n, kNames[n - 1]));
  if (n == 2) {
    slot.SetCurrentCar(308);
    slot.SetCurrentRace(3);
    slot.SetMissionEnabled(false);
  }
  return Bytes(slot.bytes().begin(), slot.bytes().end());
}
Bytes Savegame() { return JoinBytes({Record(1), Record(2), Record(3)}); }
Slot SlotOf(const Bytes& savegame, int n) {
  return Slot{std::span<const std::uint8_t>(savegame).subspan(static_cast<std::size_t>(n - 1) * SlotRecordSize,
                                                              SlotRecordSize)};
}

const QString kQuestion = QStringLiteral("Slot 2 has changes that are not patched yet.");

struct Session : GameSession {
  Session() : GameSession(Savegame()) {
    ClickListRow(window->SlotListBox, 1);  // slot 2 is the one being edited
    if (window->CurrentSlot != 2) qFatal("slot 2 not loaded");
    dialogs.shown.clear();
  }
  void TypeInto(CompletingComboBox* box, const QString& text) {
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
  }
  QStringList Questions() const { return dialogs.Texts("unpatched"); }
};

enum class Action { kClickAnotherSlot, kRefreshAll, kRename, kImport, kClose };

// Runs `action` the way the player does. A rename answers "Zed" when it asks for the name, an
// import takes an exchange file holding a fourth player.
void Run(Session& s, Action action) {
  switch (action) {
    case Action::kClickAnotherSlot:
      ClickListRow(s.window->SlotListBox, 2);
      break;
    case Action::kRefreshAll:
      QTest::mouseClick(s.window->RefreshBtn, Qt::LeftButton);
      break;
    case Action::kRename:
      s.dialogs.inputAnswers.push_back(QStringLiteral("Zed"));
      s.window->RenamePlayer1->trigger();
      break;
    case Action::kImport: {
      const std::string exchangeFile = s.installation.exeFolder() + "dan.sw2";
      WriteFile(exchangeFile, SlotRecordFixture(4, "Dan"));
      s.dialogs.fileAnswers.push_back(QString::fromStdString(exchangeFile));
      QTest::mouseClick(s.window->ImportSlotBtn, Qt::LeftButton);
      break;
    }
    case Action::kClose:
      s.window->close();
      break;
  }
}

// The slot an action goes on to load: the slot clicked, or slot 1 when the list is rebuilt.
int SlotLoadedAfter(Action action) { return action == Action::kClickAnotherSlot ? 3 : 1; }

}  // namespace
}  // namespace sw2::test

Q_DECLARE_METATYPE(sw2::test::Action)
Q_DECLARE_METATYPE(sw2::UnpatchedAnswer)

namespace sw2::test {

class UnpatchedChangesTest : public QObject {
  Q_OBJECT

 private slots:
  void eachActionAsksAndFollowsTheAnswer_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<UnpatchedAnswer>("answer");
    const std::pair<const char*, Action> actions[] = {{"click", Action::kClickAnotherSlot},
                                                      {"refresh all", Action::kRefreshAll},
                                                      {"rename", Action::kRename},
                                                      {"import", Action::kImport},
                                                      {"close", Action::kClose}};
    const std::pair<const char*, UnpatchedAnswer> answers[] = {
        {"Patch", UnpatchedAnswer::kPatch}, {"Discard", UnpatchedAnswer::kDiscard}, {"Cancel", UnpatchedAnswer::kCancel}};
    for (const auto& [actionName, action] : actions) {
      for (const auto& [answerName, answer] : answers) {
        QTest::addRow("%s, %s", actionName, answerName) << action << answer;
      }
    }
  }
  void eachActionAsksAndFollowsTheAnswer() {
    QFETCH(Action, action);
    QFETCH(UnpatchedAnswer, answer);
    Session s;
    s.TypeInto(s.window->MoneyComboBox, QStringLiteral("4242"));
    s.dialogs.changesAnswers.push_back(answer);
    Run(s, action);

    QCOMPARE(s.dialogs.shown.empty() ? QString() : s.dialogs.shown.front().kind, QStringLiteral("unpatched"));
    QCOMPARE(s.dialogs.shown.front().title, s.window->ApplicationTitle());
    QCOMPARE(s.Questions(), QStringList{kQuestion});
    QCOMPARE(s.dialogs.Errors(), QStringList());

    const Bytes saved = s.Saved();
    if (answer == UnpatchedAnswer::kCancel) {
      // Nothing happened: no name or file asked for, nothing written, the edit still in its box, slot
      // 2 still selected and shown, the window still open.
      QCOMPARE(s.dialogs.shown.size(), std::size_t{1});
      QCOMPARE(ByteDifference(saved, Savegame()), QString());
      QCOMPARE(s.window->CurrentSlot, 2);
      QCOMPARE(s.window->SlotListBox->selectedIndex(), 1);
      QCOMPARE(s.window->MoneyComboBox->currentText(), QStringLiteral("4242"));
      QVERIFY(s.window->isVisible());
      return;
    }
    // The other slots keep every byte; slot 2 holds the edit only when the answer was Patch.
    QCOMPARE(ByteDifference(Bytes(saved.begin(), saved.begin() + SlotRecordSize), Record(1)), QString());
    QCOMPARE(ByteDifference(Bytes(saved.begin() + 2 * SlotRecordSize, saved.begin() + 3 * SlotRecordSize), Record(3)),
             QString());
    QCOMPARE(saved.size(), std::size_t(SlotRecordSize) * (action == Action::kImport ? 4 : 3));
    const Slot second = SlotOf(saved, 2);
    QCOMPARE(second.Money(), answer == UnpatchedAnswer::kPatch ? 4242 : 2000);
    if (answer == UnpatchedAnswer::kDiscard && action != Action::kRename && action != Action::kImport) {
      QCOMPARE(ByteDifference(saved, Savegame()), QString());
    }
    QCOMPARE(second.PlayerName(), action == Action::kRename ? std::u16string(u"Zed") : std::u16string(u"Bob"));
    if (action == Action::kClose) {
      QVERIFY(!s.window->isVisible());
      QCOMPARE(s.dialogs.shown.back().kind, QStringLiteral("modal"));  // the exit splash
      return;
    }
    // The action went on and loaded its slot.
    QCOMPARE(s.window->CurrentSlot, SlotLoadedAfter(action));
    QCOMPARE(s.window->SlotListBox->selectedIndex(), SlotLoadedAfter(action) - 1);
    QCOMPARE(s.window->MoneyComboBox->currentText(), QString::number(1000 * SlotLoadedAfter(action)));
  }

  // What is no edit asks nothing, and every action goes on as it always did.
  void noChangesNoQuestion_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("before");
    const std::pair<const char*, Action> actions[] = {{"click", Action::kClickAnotherSlot},
                                                      {"refresh all", Action::kRefreshAll},
                                                      {"rename", Action::kRename},
                                                      {"import", Action::kImport},
                                                      {"close", Action::kClose}};
    for (const auto& [name, action] : actions) QTest::addRow("%s, untouched", name) << action << "untouched";
    QTest::newRow("click, money typed back") << Action::kClickAnotherSlot << "typed back";
    QTest::newRow("click, patched") << Action::kClickAnotherSlot << "patched";
    QTest::newRow("click, race progress written") << Action::kClickAnotherSlot << "race progress";
    QTest::newRow("click, same car picked again") << Action::kClickAnotherSlot << "same car";
  }
  void noChangesNoQuestion() {
    QFETCH(Action, action);
    QFETCH(QString, before);
    Session s;
    if (before == "typed back") {
      s.TypeInto(s.window->MoneyComboBox, QStringLiteral("99"));
      s.TypeInto(s.window->MoneyComboBox, QStringLiteral("2000"));
    } else if (before == "patched") {
      s.TypeInto(s.window->MoneyComboBox, QStringLiteral("4242"));
      QTest::mouseClick(s.window->PatchBtn, Qt::LeftButton);
      QCOMPARE(SlotOf(s.Saved(), 2).Money(), 4242);
    } else if (before == "race progress") {
      s.dialogs.onModal = [](QDialog& dialog) {
        auto& progress = dynamic_cast<RaceProgressDialog&>(dialog);
        progress.RaceBoxes[7]->setChecked(!progress.RaceBoxes[7]->isChecked());
        progress.OkBtn->click();
      };
      s.window->RaceProgressMenu->trigger();
      s.dialogs.onModal = nullptr;
      QVERIFY(SlotOf(s.Saved(), 2) != SlotOf(Savegame(), 2));
    } else if (before == "same car") {
      QCOMPARE(s.window->CarComboBox->currentIndex(), 52);  // 308 by its first byte
      PickFromList(s.window->CarComboBox, s.window->CarComboBox->itemText(52));
    }
    const Bytes beforeAction = s.Saved();
    s.dialogs.shown.clear();
    Run(s, action);

    QCOMPARE(s.Questions(), QStringList());
    QCOMPARE(s.dialogs.Errors(), QStringList());
    if (action == Action::kClose) {
      QVERIFY(!s.window->isVisible());
      return;
    }
    if (action != Action::kRename && action != Action::kImport) {
      QCOMPARE(ByteDifference(s.Saved(), beforeAction), QString());
    }
    QCOMPARE(s.window->CurrentSlot, SlotLoadedAfter(action));
    QCOMPARE(s.window->MoneyComboBox->currentText(), QString::number(1000 * SlotLoadedAfter(action)));
  }

  // Each kind of edit counts, also one whose text is no number. Patching a text that is no
  // number fails: the error is shown and the player stays on the slot with the edit.
  void everyEditCounts_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("patchFails");
    QTest::newRow("money") << "money" << false;
    QTest::newRow("difficulty typed") << "difficulty" << false;
    QTest::newRow("upgrade level") << "armor" << false;
    QTest::newRow("mission unticked") << "mission" << false;
    QTest::newRow("another car") << "car" << false;
    QTest::newRow("bought cars given") << "give all cars" << false;
    QTest::newRow("bought cars sorted") << "sort cars" << false;
    QTest::newRow("money no number") << "money text" << true;
  }
  void everyEditCounts() {
    QFETCH(QString, edit);
    QFETCH(bool, patchFails);
    Session s;
    TFormMain& w = *s.window;
    if (edit == "money") s.TypeInto(w.MoneyComboBox, QStringLiteral("1"));
    if (edit == "difficulty") s.TypeInto(w.DifficultyComboBox, QStringLiteral("9"));
    if (edit == "armor") w.ArmorEdit->setValue(w.ArmorEdit->value() + 1);
    if (edit == "mission") QTest::mouseClick(w.MissionEnabledCheckBox, Qt::LeftButton);
    if (edit == "car") PickFromList(w.CarComboBox, w.CarComboBox->itemText(7));
    if (edit == "give all cars") w.ActionGiveAllCars->trigger();
    if (edit == "sort cars") w.ActionSortCars->trigger();
    if (edit == "money text") s.TypeInto(w.MoneyComboBox, QStringLiteral("12x"));
    const QString shownMoney = w.MoneyComboBox->currentText();

    s.dialogs.changesAnswers.push_back(UnpatchedAnswer::kPatch);
    ClickListRow(w.SlotListBox, 0);
    QCOMPARE(s.Questions(), QStringList{kQuestion});
    if (!patchFails) {
      QCOMPARE(s.dialogs.Errors(), QStringList());
      QVERIFY(SlotOf(s.Saved(), 2) != SlotOf(Savegame(), 2));
      QCOMPARE(w.CurrentSlot, 1);
      return;
    }
    QCOMPARE(s.dialogs.Errors(), QStringList{"''12x'' is not a valid integer value."});
    QCOMPARE(ByteDifference(s.Saved(), Savegame()), QString());
    QCOMPARE(w.CurrentSlot, 2);
    QCOMPARE(w.SlotListBox->selectedIndex(), 1);
    QCOMPARE(w.MoneyComboBox->currentText(), shownMoney);
  }

  // Picking the slot being edited again keeps its edits rather than loading it anew.
  void theSlotBeingEditedPickedAgainKeepsTheEdits() {
    Session s;
    s.TypeInto(s.window->MoneyComboBox, QStringLiteral("4242"));
    ClickListRow(s.window->SlotListBox, 1);
    QCOMPARE(s.dialogs.shown.size(), std::size_t{0});
    QCOMPARE(s.window->MoneyComboBox->currentText(), QStringLiteral("4242"));
    QCOMPARE(ByteDifference(s.Saved(), Savegame()), QString());
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::UnpatchedChangesTest)
#include "unpatched_changes_test.moc"
