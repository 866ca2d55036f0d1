// Edits in the boxes that were not patched: picking another slot, "Refresh all", a rename, an
// import and closing the window ask before the edits would be lost, and do what the answer says.
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace sw2::test {
namespace {


// Slot 2 holds what the boxes show by their first byte only: car 308 (shown as 52) and a
// mission race with "Mission enabled" off (shown as stored). Neither is an edit.
Bytes Record(int n) {
  Slot slot(SlotRecordFixture(n, kPlayerNames[n - 1]));
  if (n == 2) {
    slot.SetCurrentCar(308);
    slot.SetCurrentRace(3);
    slot.SetMissionEnabled(false);
  }
  return Bytes(slot.bytes().begin(), slot.bytes().end());
}
Bytes Savegame() { return JoinBytes({Record(1), Record(2), Record(3)}); }

const std::u16string kQuestion = u"Slot 2 has changes that are not patched yet.";

struct Session : EditorSession {
  Session() : EditorSession(Savegame()) {
    Pick(1);  // slot 2 is the one being edited
    EXPECT_EQ(editor->CurrentSlot(), 2);
    dialogs.shown.clear();
  }
};

enum class Action { kPickAnotherSlot, kRefreshAll, kRename, kImport, kExport, kClose };
const std::pair<const char*, Action> kActions[] = {{"pick", Action::kPickAnotherSlot},
                                                   {"refresh all", Action::kRefreshAll},
                                                   {"rename", Action::kRename},
                                                   {"import", Action::kImport},
                                                   {"export", Action::kExport},
                                                   {"close", Action::kClose}};

std::string ExportedFile(Session& s) { return s.installation.exeFolder() + "bob.sw2"; }

// Runs `action` as the player does. A rename answers "Zed" when it asks for the name, an import
// takes an exchange file holding a fourth player.
void RunAction(Session& s, Action action) {
  switch (action) {
    case Action::kPickAnotherSlot: s.Pick(2); break;
    case Action::kRefreshAll: s.editor->Run(Command::kRefreshAll); break;
    case Action::kRename:
      s.dialogs.inputAnswers.push_back(u"Zed");
      s.editor->Run(Command::kRenamePlayer);
      break;
    case Action::kImport: {
      const std::string exchangeFile = s.installation.exeFolder() + "dan.sw2";
      WriteFile(exchangeFile, SlotRecordFixture(4, "Dan"));
      s.dialogs.fileAnswers.push_back(exchangeFile);
      s.editor->Run(Command::kImportSlot);
      break;
    }
    case Action::kExport:
      s.dialogs.fileAnswers.push_back(ExportedFile(s));
      s.editor->Run(Command::kExportSlot);
      break;
    case Action::kClose:
      s.editor->MayClose();
      break;
  }
}

// The slot an action goes on to load: the slot picked, the slot renamed, the slot imported, or
// slot 1 when all is refreshed.
int SlotLoadedAfter(Action action) {
  switch (action) {
    case Action::kPickAnotherSlot: return 3;
    case Action::kRename: return 2;
    case Action::kExport: return 2;
    case Action::kImport: return 4;
    default: return 1;
  }
}

TEST(UnpatchedChanges, EachActionAsksAndFollowsTheAnswer) {
  const std::pair<const char*, UnpatchedAnswer> answers[] = {
      {"Patch", UnpatchedAnswer::kPatch}, {"Discard", UnpatchedAnswer::kDiscard}, {"Cancel", UnpatchedAnswer::kCancel}};
  for (const auto& [actionName, action] : kActions) {
    for (const auto& [answerName, answer] : answers) {
      SCOPED_TRACE(std::string(actionName) + ", " + answerName);
      Session s;
      s.view.money = u"4242";
      s.dialogs.changesAnswers.push_back(answer);
      RunAction(s, action);

      ASSERT_FALSE(s.dialogs.shown.empty());
      EXPECT_EQ(s.dialogs.shown.front().kind, "unpatched");
      EXPECT_EQ(s.dialogs.shown.front().title, s.editor->ApplicationTitle());
      EXPECT_EQ(s.dialogs.Texts("unpatched"), std::vector<std::u16string>{kQuestion});
      EXPECT_TRUE(s.dialogs.Texts("error").empty());

      const Bytes saved = s.Saved();
      if (answer == UnpatchedAnswer::kCancel) {
        // Nothing happened: no name or file asked for, nothing written, the edit still in its
        // box, slot 2 still selected and shown, the window still open.
        EXPECT_EQ(s.dialogs.shown.size(), 1u);
        EXPECT_EQ(saved, Savegame());
        EXPECT_EQ(s.editor->CurrentSlot(), 2);
        EXPECT_EQ(s.view.selectedSlotRow, 1);
        EXPECT_EQ(s.view.money, u"4242");
        EXPECT_TRUE(s.view.visible);
        continue;
      }
      // The other slots keep every byte; slot 2 holds the edit only when the answer was Patch.
      EXPECT_EQ(RecordOf(saved, 1), Record(1));
      EXPECT_EQ(RecordOf(saved, 3), Record(3));
      EXPECT_EQ(saved.size(), std::size_t(SlotRecordSize) * (action == Action::kImport ? 4 : 3));
      const Slot second = SlotOf(saved, 2);
      EXPECT_EQ(second.Money(), answer == UnpatchedAnswer::kPatch ? 4242 : 2000);
      if (answer == UnpatchedAnswer::kDiscard && action != Action::kRename && action != Action::kImport) {
        EXPECT_EQ(saved, Savegame());
      }
      EXPECT_EQ(second.PlayerName(), action == Action::kRename ? u"Zed" : u"Bob");
      // The exported file holds the slot as it now stands in the savegame.
      if (action == Action::kExport) {
        EXPECT_EQ(ReadFile(ExportedFile(s)), RecordOf(saved, 2));
      }
      if (action == Action::kClose) {
        EXPECT_FALSE(s.view.visible);
        EXPECT_EQ(s.dialogs.shown.back().kind, "splash");
        continue;
      }
      // The action went on and loaded its slot.
      EXPECT_EQ(s.editor->CurrentSlot(), SlotLoadedAfter(action));
      EXPECT_EQ(s.view.selectedSlotRow, SlotLoadedAfter(action) - 1);
      EXPECT_EQ(s.view.money, DecimalText(SlotOf(saved, SlotLoadedAfter(action)).Money()));
    }
  }
}

// What is no edit asks nothing, and every action goes on as it always did.
TEST(UnpatchedChanges, NoChangesNoQuestion) {
  std::vector<std::pair<Action, std::string>> cases;
  for (const auto& [name, action] : kActions) cases.emplace_back(action, "untouched");
  for (const char* before : {"typed back", "patched", "race progress", "same car"})
    cases.emplace_back(Action::kPickAnotherSlot, before);
  for (const auto& [action, before] : cases) {
    SCOPED_TRACE(before + " " + std::to_string(static_cast<int>(action)));
    Session s;
    if (before == "typed back") {
      s.view.money = u"99";
      s.view.money = u"2000";
    } else if (before == "patched") {
      s.view.money = u"4242";
      s.editor->Patch();
      EXPECT_EQ(SlotOf(s.Saved(), 2).Money(), 4242);
    } else if (before == "race progress") {
      s.dialogs.onRaceProgress = [](RaceProgressForm& form) {
        form.SetRaceTicked(7, !form.RaceTicked(7));
        return true;
      };
      s.editor->Run(Command::kRaceProgress);
      s.dialogs.onRaceProgress = nullptr;
      EXPECT_NE(SlotOf(s.Saved(), 2), SlotOf(Savegame(), 2));
    } else if (before == "same car") {
      EXPECT_EQ(s.view.car.index, 52);  // 308 by its first byte
      s.view.car.Select(52);
      s.editor->CarTextChanged();
    }
    const Bytes beforeAction = s.Saved();
    s.dialogs.shown.clear();
    RunAction(s, action);

    EXPECT_TRUE(s.dialogs.Texts("unpatched").empty());
    EXPECT_TRUE(s.dialogs.Texts("error").empty());
    if (action == Action::kClose) {
      EXPECT_FALSE(s.view.visible);
      continue;
    }
    if (action != Action::kRename && action != Action::kImport) {
      EXPECT_EQ(s.Saved(), beforeAction);
    }
    EXPECT_EQ(s.editor->CurrentSlot(), SlotLoadedAfter(action));
    EXPECT_EQ(s.view.money, DecimalText(1000 * SlotLoadedAfter(action)));
  }
}

// Each kind of edit counts, also one whose text is no number. Patching a text that is no number
// fails: the error is shown and the player stays on the slot with the edit.
TEST(UnpatchedChanges, EveryEditCounts) {
  const std::pair<const char*, std::function<void(Session&)>> edits[] = {
      {"money", [](Session& s) { s.view.money = u"1"; }},
      {"difficulty typed", [](Session& s) { s.view.difficulty.Type(u"9"); }},
      {"upgrade level", [](Session& s) { ++s.view.levels[Level::kArmor]; }},
      {"mission unticked", [](Session& s) { s.view.mission = !s.view.mission; }},
      {"another car",
       [](Session& s) {
         s.view.car.Select(7);
         s.editor->CarTextChanged();
       }},
      {"bought cars given", [](Session& s) { s.editor->Run(Command::kGiveAllCars); }},
      {"bought cars sorted", [](Session& s) { s.editor->Run(Command::kSortCars); }},
      {"money no number", [](Session& s) { s.view.money = u"12x"; }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    const bool patchFails = std::string(name) == "money no number";
    Session s;
    edit(s);
    const std::u16string shownMoney = s.view.money;
    s.dialogs.changesAnswers.push_back(UnpatchedAnswer::kPatch);
    s.Pick(0);
    EXPECT_EQ(s.dialogs.Texts("unpatched"), std::vector<std::u16string>{kQuestion});
    if (!patchFails) {
      EXPECT_TRUE(s.dialogs.Texts("error").empty());
      EXPECT_NE(SlotOf(s.Saved(), 2), SlotOf(Savegame(), 2));
      EXPECT_EQ(s.editor->CurrentSlot(), 1);
      continue;
    }
    EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{u"''12x'' is not a valid integer value."});
    EXPECT_EQ(s.Saved(), Savegame());
    EXPECT_EQ(s.editor->CurrentSlot(), 2);
    EXPECT_EQ(s.view.selectedSlotRow, 1);
    EXPECT_EQ(s.view.money, shownMoney);
  }
}

// Picking the slot being edited again keeps its edits rather than loading it anew.
TEST(UnpatchedChanges, TheSlotBeingEditedPickedAgainKeepsTheEdits) {
  Session s;
  s.view.money = u"4242";
  s.Pick(1);
  EXPECT_TRUE(s.dialogs.shown.empty());
  EXPECT_EQ(s.view.money, u"4242");
  EXPECT_EQ(s.Saved(), Savegame());
}

}  // namespace
}  // namespace sw2::test
