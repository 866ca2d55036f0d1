// What the editor shows and does with the game's own record: the newest save and the records
// the game skips in the slot list, a record the game rewrote in place, the question before
// importing a record the game would skip, race progress, and the refusal to write over another
// program's save.
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace sw2::test {
namespace {

std::vector<std::string> DataFiles(const EditorSession& s) { return FolderEntries(s.installation.gameFolder() + "data"); }

std::vector<std::u16string> OutsideChange(int count) {
  return {u"The savegame was changed by another program since it was read (it now holds " +
          FromUtf8(std::to_string(count)) + u" slots). Nothing was written; use Refresh all."};
}

bool Contains(const std::u16string& text, const std::u16string& part) { return text.find(part) != std::u16string::npos; }

TEST(GameRecord, TheListMarksTheNewestSaveAndTheRecordsTheGameSkips) {
  EditorSession s(JoinBytes({PlayerRecord(1), UnmarkedRecord(2), PlayerRecord(3)}));
  ASSERT_EQ(s.view.rows.Count(), 3);
  EXPECT_EQ(s.view.rows.Row(1).text, u"Slot 2 > Bob");
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const SlotRow shown = s.view.rows.Row(row);
    EXPECT_EQ(shown.newest, row == 2);
    EXPECT_EQ(shown.skipped, row == 1);
    EXPECT_EQ(Contains(shown.tooltip, u"newest save"), row == 2);
    EXPECT_EQ(Contains(shown.tooltip, u"The game skips this slot"), row == 1);
    // Every row tells when it was saved.
    EXPECT_EQ(shown.tooltip.substr(0, 9), u"Saved on ");
    EXPECT_TRUE(Contains(shown.tooltip, SlotOf(s.Saved(), row + 1).SavedDate() + u" ")) << ToUtf8(shown.tooltip);
  }
}

// The game saved over slot 1 in place, so the list keeps its length: Refresh all shows the new
// record in the list and in every box, and a patch starts from it.
TEST(GameRecord, RefreshShowsARecordTheGameRewroteInPlace) {
  EditorSession s(JoinBytes({PlayerRecord(1), PlayerRecord(2)}));
  ASSERT_EQ(s.view.carPicture, std::optional<std::string>("Car01"));
  WriteFile(s.installation.savegame(), JoinBytes({SlotRecordFixture(5, "Eve"), PlayerRecord(2)}));
  s.editor->Run(Command::kRefreshAll);
  EXPECT_EQ(s.view.rows.Row(0).text, u"Slot 1 > Eve");
  EXPECT_EQ(s.view.money, u"5000");
  EXPECT_EQ(s.view.car.index, 5);
  EXPECT_EQ(s.view.race.index, 5);
  EXPECT_EQ(s.view.levels[Level::kArmor], 15);
  EXPECT_TRUE(Contains(s.editor->InformationMemo(), u"Money   : 5000"));
  EXPECT_EQ(s.view.carPicture, std::optional<std::string>("Car05"));
  EXPECT_EQ(s.view.racePicture, "Race05");

  s.view.money = u"6000";
  s.editor->Patch();
  EXPECT_TRUE(s.dialogs.Texts("error").empty());
  EXPECT_EQ(SlotOf(s.Saved(), 1).Money(), 6000);
  EXPECT_EQ(SlotOf(s.Saved(), 1).PlayerName(), u"Eve");
}

TEST(GameRecord, ImportOfARecordTheGameSkipsAsksFirst) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    EditorSession s(JoinBytes({PlayerRecord(1), PlayerRecord(2)}));
    const Bytes before = s.Saved();
    const std::string source = s.installation.exeFolder() + "odd.sw2";
    WriteFile(source, UnmarkedRecord(3));
    s.dialogs.fileAnswers.push_back(source);
    s.dialogs.askAnswers.push_back(yes);
    s.editor->Run(Command::kImportSlot);
    EXPECT_EQ(s.dialogs.Texts("question"),
              std::vector<std::u16string>{u"The game will not load this slot: its first four bytes are not the game's "
                                          u"mark. Import it anyway?"});
    EXPECT_TRUE(s.dialogs.Texts("error").empty());
    if (!yes) {
      EXPECT_EQ(s.Saved(), before);
      EXPECT_EQ(DataFiles(s), std::vector<std::string>{"savedgames.ars"});
      EXPECT_EQ(s.view.rows.Count(), 2);
      continue;
    }
    EXPECT_EQ(s.Saved(), JoinBytes({before, UnmarkedRecord(3)}));
    ASSERT_EQ(s.view.rows.Count(), 3);
    EXPECT_TRUE(s.view.rows.Row(2).skipped);
  }
}

// OK writes the ticks over the finish counts of the selected slot; Cancel writes nothing. The
// editor's other boxes keep what they show, and a patch afterwards keeps the progress.
TEST(RaceProgress, TheTicksAreWrittenOnlyWhenAccepted) {
  Slot second(PlayerRecord(2));
  second.SetRaceFinished(0, 3);  // finished three times: the count stays while ticked
  second.SetRaceFinished(1, 1);
  for (int race = 2; race < RaceCount; ++race) second.SetRaceFinished(race, 0);
  second.SetGameCompleted(false);
  const Bytes savegame = JoinBytes({PlayerRecord(1), Bytes(second.bytes().begin(), second.bytes().end()), PlayerRecord(3)});
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    EditorSession s(savegame);
    s.Pick(1);
    s.view.money = u"777";  // typed, not patched
    s.dialogs.onRaceProgress = [&](RaceProgressForm& form) {
      EXPECT_EQ(form.Heading(), u"Slot 2 > Bob");
      EXPECT_TRUE(form.RaceTicked(0) && form.RaceTicked(1));
      EXPECT_FALSE(form.RaceTicked(2));
      EXPECT_FALSE(form.GameCompleted());
      form.SetRaceTicked(1, false);
      form.SetRaceTicked(5, true);
      form.SetGameCompleted(true);
      return accept;
    };
    s.editor->Run(Command::kRaceProgress);
    EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"progress"});
    if (!accept) {
      EXPECT_EQ(s.Saved(), savegame);
      EXPECT_EQ(DataFiles(s), std::vector<std::string>{"savedgames.ars"});
      continue;
    }
    Slot expected = second;
    expected.SetRaceFinished(1, 0);
    expected.SetRaceFinished(5, 1);
    expected.SetGameCompleted(true);
    EXPECT_EQ(s.Saved(), JoinBytes({PlayerRecord(1), Bytes(expected.bytes().begin(), expected.bytes().end()), PlayerRecord(3)}));
    EXPECT_EQ(DataFiles(s).size(), 2u);  // the run's automatic copy
    EXPECT_EQ(s.view.status, u"Race progress of slot 2 written");
    EXPECT_EQ(s.view.money, u"777");
    s.editor->Patch();
    EXPECT_TRUE(s.dialogs.Texts("error").empty());
    EXPECT_EQ(SlotOf(s.Saved(), 2).RaceFinished(5), 1);
    EXPECT_EQ(SlotOf(s.Saved(), 2).Money(), 777);
  }
}

// The shortcuts tick by the race box as it is shown, patched or not.
TEST(RaceProgress, TheShortcutsTickTheRacesBeforeTheCurrentOneOrAll) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all);
    EditorSession s(JoinBytes({PlayerRecord(1), PlayerRecord(2), PlayerRecord(3)}));
    s.Pick(2);
    s.view.race.Select(6);  // race 7: the shortcut finishes the six races before it
    s.dialogs.onRaceProgress = [&](RaceProgressForm& form) {
      for (int race = 0; race < RaceCount; ++race) form.SetRaceTicked(race, false);
      if (all) {
        form.FinishAll();
      } else {
        form.FinishBeforeCurrent();
      }
      return true;
    };
    s.editor->Run(Command::kRaceProgress);
    for (int race = 0; race < RaceCount; ++race)
      EXPECT_EQ(SlotOf(s.Saved(), 3).RaceFinished(race) != 0, all || race < 6) << race;
  }
}

// Another program wrote the savegame while the editor was open. The game's save (a record
// appended) is no reason to refuse: the change is written on the grown savegame, the new
// record kept after it. Any other change refuses until the list is read again.
TEST(GameRecord, ChangesGoThroughAfterTheGamesSaveAndStopAfterAnyOtherChange) {
  enum class Change { kPatch, kRename, kProgress, kImport };
  for (const Change change : {Change::kPatch, Change::kRename, Change::kProgress, Change::kImport}) {
    for (const bool gameSaved : {true, false}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(change)) + (gameSaved ? " after the game's save" : " after a rewrite"));
      const Bytes listed = JoinBytes({PlayerRecord(1), PlayerRecord(2)});
      EditorSession s(listed);
      Bytes onDisk = JoinBytes({listed, PlayerRecord(3)});
      if (!gameSaved) onDisk[808 + 4] ^= 0x20;  // slot 2's name rewritten by another program
      WriteFile(s.installation.savegame(), onDisk);
      const std::string source = s.installation.exeFolder() + "in.sw2";
      WriteFile(source, PlayerRecord(4));
      switch (change) {
        case Change::kPatch:
          s.view.money = u"4242";
          s.editor->Patch();
          break;
        case Change::kRename:
          s.dialogs.inputAnswers.push_back(u"Max");
          s.editor->Run(Command::kRenamePlayer);
          break;
        case Change::kProgress:
          s.dialogs.onRaceProgress = [](RaceProgressForm& form) {
            form.SetRaceTicked(0, !form.RaceTicked(0));
            return true;
          };
          s.editor->Run(Command::kRaceProgress);
          break;
        case Change::kImport:
          s.dialogs.fileAnswers.push_back(source);
          s.editor->Run(Command::kImportSlot);
          break;
      }
      if (!gameSaved) {
        EXPECT_EQ(s.dialogs.Texts("error"), OutsideChange(3));
        EXPECT_EQ(s.Saved(), onDisk);
        EXPECT_EQ(DataFiles(s), std::vector<std::string>{"savedgames.ars"});
        // Refresh all reads the file as it is (the edit refused is let go); a change then goes through.
        s.dialogs.changesAnswers.push_back(UnpatchedAnswer::kDiscard);
        s.editor->Run(Command::kRefreshAll);
        EXPECT_EQ(s.view.rows.Count(), 3);
        s.dialogs.shown.clear();
        s.editor->Patch();
        EXPECT_TRUE(s.dialogs.Texts("error").empty());
        continue;
      }
      EXPECT_TRUE(s.dialogs.Texts("error").empty());
      const Bytes saved = s.Saved();
      ASSERT_GE(saved.size(), 3u * 808);
      EXPECT_EQ(SlotOf(saved, 2), SlotOf(onDisk, 2)) << "the slot no change was for";
      EXPECT_EQ(SlotOf(saved, 3), SlotOf(onDisk, 3)) << "the game's save, kept in its place";
      if (change == Change::kImport) {
        EXPECT_EQ(SlotOf(saved, 1), SlotOf(onDisk, 1));
        EXPECT_EQ(SlotOf(saved, 4), Slot(PlayerRecord(4))) << "imported after the game's save";
      } else {
        EXPECT_NE(SlotOf(saved, 1), SlotOf(onDisk, 1)) << "the change was written";
      }
    }
  }
}

}  // namespace
}  // namespace sw2::test
