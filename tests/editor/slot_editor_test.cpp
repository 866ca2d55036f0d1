// The editor's behaviour driven through its fake view and scripted dialogs: what the view
// shows, what the dialogs asked and what the savegame holds afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_test_support.h"
#include "savegame/race_progress.h"
#include "savegame/slot_edits.h"

namespace sw2::test {
namespace {

// Each call builds the three records anew, so a test can hold ThreeSlots() against s.Saved() as
// the untouched original. The slots count from 1 here, while the view's rows count from 0: Bob is
// slot 2 and row 1.
Bytes ThreeSlots() { return JoinBytes({SlotRecordFixture(1, "Alice"), SlotRecordFixture(2, "Bob"), SlotRecordFixture(3, "Carol")}); }

std::u16string U(const std::string& text) { return FromUtf8(text); }

TEST(SlotEditorStart, ListsTheSlotsAndLoadsSlotOne) {
  EditorSession s(ThreeSlots());
  EXPECT_EQ(s.view.title.substr(0, 14), u"Slotwright 2 v");
  EXPECT_TRUE(s.view.visible);
  EXPECT_EQ(s.view.statuses, (std::vector<std::u16string>{u"Ready...", u"Refreshing...", u"Ready..."}));
  EXPECT_EQ(s.view.savegamePath, U(s.installation.savegame()));
  ASSERT_EQ(s.view.rows.Count(), 3);
  EXPECT_EQ(s.view.rows.Row(1).text, u"Slot 2 > Bob");
  EXPECT_TRUE(s.view.rows.Row(2).newest);
  EXPECT_FALSE(s.view.rows.Row(1).newest);
  EXPECT_EQ(s.view.selectedSlotRow, 0);
  EXPECT_EQ(s.editor->CurrentSlot(), 1);
  EXPECT_EQ(s.view.money, u"1000");
  EXPECT_EQ(s.view.car.text, u"01 Bugga");
  // Race labels run one above the number behind them: label 02 goes with picture Race01. Car
  // labels do not: 01 Bugga goes with Car01.
  EXPECT_EQ(s.view.race.text, u"02 Rocky Too");
  EXPECT_EQ(s.view.carPicture, std::optional<std::string>("Car01"));
  EXPECT_EQ(s.view.racePicture, "Race01");
  EXPECT_EQ(s.view.difficulty.text, u"1 - Normal");
  // The list keeps the order of the record, 52, 0, 10. Nothing sorts it on loading.
  EXPECT_EQ(s.view.boughtCars, (std::vector<std::u16string>{u"52 HellRod", u"00 Eagle 3", u"10 Hick Pickup"}));
  EXPECT_EQ(s.view.boughtCarCount, u"3");
  EXPECT_EQ(s.view.levels[Level::kArmor], 11);
  EXPECT_EQ(s.view.levels[Level::kOffenseMax], 16);
  // Some text has to come before the first line that starts with "Car". If no such line exists,
  // find returns npos and substr yields the whole memo, so it is the next expectation that proves
  // the line is there.
  EXPECT_EQ(s.view.memo.substr(0, s.view.memo.find(u"\nCar")).size() > 0, true);
  EXPECT_NE(s.view.memo.find(u"Car     : 01 Bugga\nRace    : 02 Rocky Too\nMoney   : 1000\nArmor   : 11 / 14"),
            std::u16string::npos);
  EXPECT_TRUE(s.dialogs.shown.empty());
  EXPECT_TRUE(std::filesystem::is_directory(PathFromUtf8(s.editor->TempDir())));
}

TEST(SlotEditorStart, ARelativeGameFolderIsTakenFromConfigIniFolder) {
  // Constructing the session already starts the editor once, at this point without a savegame or a
  // config.ini.
  EditorSession s;
  s.installation.WriteConfig("[General]\r\nPath=../game\r\n");
  WriteFile(s.installation.savegame(), ThreeSlots());
  // A new view drops what the first start left in it, so the rows counted below can only come from
  // the second start.
  s.view = FakeView{};
  s.Start();  // started again, now with config.ini, from a current folder elsewhere
  EXPECT_EQ(s.view.rows.Count(), 3);
  // The path is joined but not normalised: "../game" stays in it as written, with the closing
  // delimiter added.
  EXPECT_EQ(s.editor->GamePath(), s.installation.exeFolder() + "../game" + Installation::Delimiter());
}

TEST(SlotEditorStart, WithoutAGameItAsksForCarma2AndCancelLeavesNoGameFolder) {
  EditorSession s;
  // Asked exactly once. No file answer is queued, and the scripted dialog then counts as
  // cancelled.
  ASSERT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"open"});
  EXPECT_EQ(s.dialogs.shown[0].title, u"Path to your Carma2.exe");
  EXPECT_EQ(s.dialogs.shown[0].filter, u"Executable|*.exe");
  EXPECT_FALSE(s.editor->HasGameFolder());
  EXPECT_EQ(s.view.status, u"No game folder chosen");
  EXPECT_EQ(s.view.rows.Count(), 0);
  EXPECT_EQ(s.view.car.items.size(), 53u);  // the boxes are filled all the same
  // The slot commands do nothing without a game folder; starting the game says why.
  s.dialogs.shown.clear();
  // Each of these has to return before it opens a dialog or asks for a slot. Otherwise the list of
  // shown dialogs, emptied just above, would not stay empty.
  for (Command command : {Command::kExportSlot, Command::kImportSlot, Command::kDeleteSlot, Command::kBackupSavegame,
                          Command::kRenamePlayer, Command::kRaceProgress, Command::kRestoreEarlierCopy})
    s.editor->Run(command);
  s.editor->Patch();
  EXPECT_TRUE(s.dialogs.shown.empty());
  s.editor->StartGame();
  EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{u"No game folder chosen."});
}

TEST(SlotEditorStart, TheFileChosenSetsTheGameFolderAndConfigIni) {
  EditorSession s;
  WriteFile(s.installation.savegame(), ThreeSlots());
  // The chosen file is not called carma2.exe. Only the folder it lies in counts, and that becomes
  // the game folder.
  s.dialogs.fileAnswers.push_back(s.installation.gameFolder() + "setup.exe");
  s.editor->RefreshAll();  // asks again, since there is no game folder
  EXPECT_EQ(s.editor->GamePath(), s.installation.gameFolder());
  EXPECT_EQ(s.view.rows.Count(), 3);
  const Bytes config = ReadFile(s.installation.exeFolder() + "config.ini");
  // The choice is stored under Path=, the same key from which a start takes the game folder.
  EXPECT_NE(std::string(config.begin(), config.end()).find("Path=" + s.installation.gameFolder()), std::string::npos);
}

TEST(SlotEditorStart, OneInstallFoundIsTakenSeveralAreOffered) {
  for (const int installCount : {1, 2}) {
    SCOPED_TRACE(installCount);
    // This second installation holds the savegame. The session's own installation has none, so
    // three rows prove that the folder of `place` was taken.
    Installation place;
    WriteFile(place.savegame(), ThreeSlots());
    EditorSession s;  // nothing found: cancelled the dialog
    s.installs = {{place.gameFolder(), "Steam", "63"}};
    if (installCount == 2) s.installs.push_back({s.installation.gameFolder(), "Wine prefix ~/.wine", ""});
    s.dialogs.shown.clear();
    // Queued in both rounds but used only with two installs, where 0 picks the first one offered.
    // With a single install no dialog comes up to take it.
    s.dialogs.gameAnswers.push_back(0);
    s.editor->RefreshAll();
    EXPECT_EQ(s.editor->GamePath(), place.gameFolder());
    EXPECT_EQ(s.view.rows.Count(), 3);
    if (installCount == 1) {
      EXPECT_TRUE(s.dialogs.shown.empty());
      // A folder taken without asking is announced in the status. When the player has chosen it,
      // the status ends at the plain "Ready..." checked in the other branch.
      EXPECT_EQ(s.view.status, u"Game found: " + U(place.gameFolder()) + u" (Steam)");
    } else {
      ASSERT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"choose"});
      EXPECT_EQ(s.dialogs.shown[0].text, u"Carmageddon 2 is installed in more than one place. Which one do you play?");
      EXPECT_EQ(s.dialogs.offered[1].source, u"Wine prefix ~/.wine");
      EXPECT_EQ(s.view.status, u"Ready...");
    }
  }
}

TEST(SlotEditorPatch, WritesTheBoxesIntoTheLoadedSlotOnly) {
  EditorSession s(ThreeSlots());
  s.Pick(1);
  ASSERT_EQ(s.editor->CurrentSlot(), 2);
  s.view.money = u"4242";
  s.view.levels[Level::kPower] = 25;
  s.view.race.Type(u"08 Mission : Eye of the Beaver");
  // The test reports the new text itself, as the window would. This call sets the mission tick and
  // the picture; label 08 stands for race 7, hence Race07.
  s.editor->RaceTextChanged();
  EXPECT_TRUE(s.view.mission);  // a mission race ticks the box
  EXPECT_EQ(s.view.racePicture, "Race07");
  s.editor->Patch();
  EXPECT_TRUE(s.dialogs.shown.empty());

  // The expected record is slot 2 with every box written through Slot's setters, the untouched
  // boxes with the values they were loaded with. Comparing whole records also catches a byte
  // changed outside the edited fields.
  Slot expected{std::span<const std::uint8_t>(RecordOf(ThreeSlots(), 2))};
  expected.SetMoney(4242);
  expected.SetDifficulty(2);
  expected.SetCurrentCar(2);
  expected.SetBoughtCars(std::vector<std::int32_t>{52, 0, 10});
  // The box says 08, the record holds 7: the number is lowered by one on its way into the
  // savegame.
  expected.SetCurrentRace(7);
  expected.SetMissionEnabled(true);
  // Slot 2's levels run from 12 to 17. The loop has to come before the power level is set, or it
  // would put the loaded value back over the 25.
  for (int i = 0; i < 6; ++i) expected.SetLevel(kAllLevels[i], 12 + i);
  expected.SetLevel(Level::kPower, 25);
  const Bytes saved = s.Saved();
  EXPECT_EQ(RecordOf(saved, 1), RecordOf(ThreeSlots(), 1));
  EXPECT_EQ(RecordOf(saved, 2), Bytes(expected.bytes().begin(), expected.bytes().end()));
  EXPECT_EQ(RecordOf(saved, 3), RecordOf(ThreeSlots(), 3));
}

// A failed conversion must leave the whole savegame alone, even when the other boxes are valid,
// and must tell the view which box to point at.
TEST(SlotEditorPatch, ATextThatIsNoNumberStopsThePatchAndPointsAtItsBox) {
  struct Case {
    const char* name;
    std::function<void(FakeView&)> type;
    std::u16string error;
    EditorBox box;
  };
  // The quoted part shows how much of each box is read as the number: all of the money text
  // ("12x"), the first two characters of a car or race ("7x Car" gives "7x") and the first
  // character of the difficulty ("Hard" gives "H").
  const Case cases[] = {
      {"money", [](FakeView& v) { v.money = u"12x"; }, u"''12x'' is not a valid integer value.", EditorBox::kMoney},
      {"car", [](FakeView& v) { v.car.Type(u"7x Car"); }, u"''7x'' is not a valid integer value.", EditorBox::kCar},
      {"race", [](FakeView& v) { v.race.Type(u"ab"); }, u"''ab'' is not a valid integer value.", EditorBox::kRace},
      {"difficulty", [](FakeView& v) { v.difficulty.Type(u"Hard"); }, u"''H'' is not a valid integer value.",
       EditorBox::kDifficulty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession s(ThreeSlots());
    c.type(s.view);
    s.editor->Patch();
    EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{c.error});
    // The second value is a row in a list. It is -1 for a box that has no rows to point at.
    EXPECT_EQ(s.view.pointedAt, std::optional(std::pair(c.box, -1)));
    EXPECT_EQ(s.Saved(), ThreeSlots());
  }
}

TEST(SlotEditorPatch, AnEntryAddedThatIsNoCarPointsAtItsRow) {
  EditorSession s(ThreeSlots());
  s.view.car.Type(u"Unknown");
  // The record lists three cars in rows 0 to 2, so the typed text lands in row 3, the row expected
  // below.
  s.editor->AddCurrentCarToOwned();
  // Puts a valid car back into the car box. Otherwise the patch could stop at that box and never
  // show that the list entry is checked too.
  s.view.car.Select(5);
  s.editor->Patch();
  EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{u"''Un'' is not a valid integer value."});
  EXPECT_EQ(s.view.pointedAt, std::optional(std::pair(EditorBox::kBoughtCars, 3)));
  EXPECT_EQ(s.view.selectedBoughtCar, 3);
  EXPECT_EQ(s.Saved(), ThreeSlots());
}

TEST(SlotEditorPatch, RefusedWhenTheGameRewroteTheSlotMeanwhile) {
  EditorSession s(ThreeSlots());
  Bytes rewritten = ThreeSlots();
  // Flipping one byte leaves both the file size and the slot count as they were, so the refusal
  // has to come from comparing the contents. The message accordingly still says 3 slots.
  rewritten[100] ^= 0xFF;  // slot 1, in place: same size
  WriteFile(s.installation.savegame(), rewritten);
  s.view.money = u"5";
  s.editor->Patch();
  EXPECT_EQ(s.dialogs.Texts("error"),
            std::vector<std::u16string>{u"The savegame was changed by another program since it was read (it now holds "
                                        u"3 slots). Nothing was written; use Refresh all."});
  // The other program's version survives as a whole: neither the money typed here nor the bytes
  // read earlier are written over it.
  EXPECT_EQ(s.Saved(), rewritten);
}

TEST(SlotEditorUnpatched, WhatTheBoxesShowByTheFirstByteIsNoEdit) {
  Slot odd{std::span<const std::uint8_t>(SlotRecordFixture(2, "Bob"))};
  // 308 is 256 + 52, so its lowest byte is 52 and the box shows car 52, although the record holds
  // another number.
  odd.SetCurrentCar(308);  // shown as 52
  odd.SetCurrentRace(3);   // a mission, ticked on loading
  odd.SetMissionEnabled(false);
  EditorSession s(JoinBytes({SlotRecordFixture(1, "Alice"), Bytes(odd.bytes().begin(), odd.bytes().end())}));
  s.Pick(1);
  EXPECT_TRUE(s.view.mission);
  // Leaving a slot with unpatched edits would bring up a question. The boxes differ from this
  // record in the car (52 against 308) and in the mission tick, yet both come from loading, so no
  // dialog may appear.
  s.Pick(0);
  EXPECT_TRUE(s.dialogs.shown.empty());
  EXPECT_EQ(s.editor->CurrentSlot(), 1);
}

TEST(SlotEditorBoughtCars, CommandsChangeTheListOnly) {
  EditorSession s(ThreeSlots());
  s.editor->GiveAllCars();
  EXPECT_EQ(s.view.boughtCars.size(), 53u);
  EXPECT_EQ(s.view.boughtCars.back(), u"52 HellRod");
  EXPECT_EQ(s.view.boughtCarCount, u"53");
  s.editor->ResetToEagleOnly();
  EXPECT_EQ(s.view.boughtCars, std::vector<std::u16string>{u"00 Eagle 3"});
  EXPECT_EQ(s.view.boughtCarCount, u"1");
  s.view.car.Select(52);
  s.editor->AddCurrentCarToOwned();
  s.view.car.Select(10);
  s.editor->AddCurrentCarToOwned();
  s.editor->AddCurrentCarToOwned();
  // One Eagle, one HellRod and two Hick Pickups: adding a car does not look for duplicates.
  EXPECT_EQ(s.view.boughtCarCount, u"4");
  s.editor->RemoveCurrentCar();  // nothing selected: nothing removed
  EXPECT_EQ(s.view.boughtCars.size(), 4u);
  // Row 2 is the first of the two Hick Pickups. The removal also clears the selection, so the
  // second call finds nothing selected and three entries remain.
  s.view.selectedBoughtCar = 2;
  s.editor->RemoveCurrentCar();
  s.editor->RemoveCurrentCar();  // one removal per selection
  EXPECT_EQ(s.view.boughtCars, (std::vector<std::u16string>{u"00 Eagle 3", u"52 HellRod", u"10 Hick Pickup"}));
  EXPECT_EQ(s.view.boughtCarCount, u"3");
  s.editor->SortCars();
  EXPECT_EQ(s.view.boughtCars, (std::vector<std::u16string>{u"00 Eagle 3", u"10 Hick Pickup", u"52 HellRod"}));
  EXPECT_EQ(s.Saved(), ThreeSlots());
}

TEST(SlotEditorBoughtCars, SortCarsOnce) {
  // Each pair holds the entries in the order they are added and the order expected after sorting.
  // If letter case counted, BETA0 would come before alpha2; with case ignored, beta comes before
  // BETA0 because it is the shorter of two texts that start alike.
  const std::pair<std::vector<std::u16string>, std::vector<std::u16string>> cases[] = {
      {{u"52 HellRod", u"00 Eagle 3", u"10 Hick Pickup"}, {u"00 Eagle 3", u"10 Hick Pickup", u"52 HellRod"}},
      {{u"beta", u"BETA0", u"alpha2", u"Alpha"}, {u"Alpha", u"alpha2", u"beta", u"BETA0"}},  // letter case ignored
      {{u"07 Street Machine", u"00 Eagle 3", u"07 Street Machine"},
       {u"00 Eagle 3", u"07 Street Machine", u"07 Street Machine"}},  // duplicates kept
  };
  for (const auto& [entries, sorted] : cases) {
    EditorSession s(ThreeSlots());
    // The list as earlier commands left it; the count label then says the list's own count.
    s.editor->ResetToEagleOnly();
    // The reset leaves a single Eagle. Removing it as well gives an empty list, so the case's
    // entries are the only ones sorted.
    s.view.selectedBoughtCar = 0;
    s.editor->RemoveCurrentCar();
    for (const std::u16string& entry : entries) {
      s.view.car.Type(entry);
      s.editor->AddCurrentCarToOwned();
    }
    const std::u16string count = s.view.boughtCarCount;
    s.editor->SortCars();
    EXPECT_EQ(s.view.boughtCars, sorted);
    EXPECT_EQ(s.view.boughtCarCount, count);  // sorting does not count
    // The list is not kept sorted: a car added afterwards goes to the end.
    s.view.car.Select(5);
    s.editor->AddCurrentCarToOwned();
    EXPECT_EQ(s.view.boughtCars.back(), u"05 Lamb O'Genie");
    EXPECT_EQ(s.Saved(), ThreeSlots());
  }
}

TEST(SlotEditorBoughtCars, PickingAnEntrySelectsItsCar) {
  EditorSession s(ThreeSlots());
  s.view.selectedBoughtCar = 0;  // "52 HellRod"
  s.editor->BoughtCarPicked();
  EXPECT_EQ(s.view.car.index, 52);
  EXPECT_EQ(s.editor->SelectedCarNumber(), 52);
  EXPECT_EQ(s.view.carPicture, std::optional<std::string>("Car52"));
  EXPECT_EQ(s.view.focus, EditorBox::kBoughtCars);
  // With all cars given, the list runs from 00 to 52 in order, so a row's index is also its car
  // number.
  s.editor->GiveAllCars();
  s.view.selectedBoughtCar = 39;  // "39 Digga" has no picture
  s.editor->BoughtCarPicked();
  EXPECT_EQ(s.view.carPicture, std::nullopt);
  // Picking with no row selected ends in an error box with the list's message, and the exception
  // does not reach the caller.
  s.view.selectedBoughtCar = -1;
  s.editor->BoughtCarPicked();
  EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{u"List index out of bounds (-1)"});
}

TEST(SlotEditorBoughtCars, UnknownCarsAreWrittenBackAsLoaded) {
  // The known cars are 0 to 52, so 77 has no name. Its label carries the number in angle brackets,
  // and from there it is read back when patching.
  EditorSession s(JoinBytes({SlotRecordFixture(1, "Alice", {77, 5})}));
  EXPECT_EQ(s.view.boughtCars, (std::vector<std::u16string>{u"Unknown car <77>", u"05 Lamb O'Genie"}));
  s.editor->SortCars();
  s.view.money = u"1";
  s.editor->Patch();
  // Sorting goes by label, and "05 Lamb O'Genie" comes before "Unknown car <77>", since digits
  // sort before letters. The record therefore holds 5 and then 77.
  EXPECT_EQ(Slot(std::span<const std::uint8_t>(RecordOf(s.Saved(), 1))).ListedBoughtCars(),
            (std::vector<std::int32_t>{5, 77}));
}

TEST(SlotEditorRename, WritesTheNameAndRefusesWhatDoesNotFit) {
  struct Case {
    std::optional<std::u16string> answer;
    std::u16string message;  // empty: written
    std::string stored;
  };
  // The name is trimmed before it is measured: "  Max  " is stored as three letters and filled up
  // with zero bytes to 11. Eleven characters just fit, twelve are refused. The explicit length of
  // 11 is needed because a plain literal would end at its first zero byte.
  const Case cases[] = {
      {u"  Max  ", u"", std::string("Max\0\0\0\0\0\0\0\0", 11)},
      {u"Elevenchars", u"", "Elevenchars"},
      {u"Twelve chars", u"Name is too long!", "Bob"},
      {u"   ", u"Empty name entered, please type one", "Bob"},
      {std::nullopt, u"", "Bob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? ToUtf8(*c.answer) : "cancel");
    EditorSession s(ThreeSlots());
    s.view.selectedSlotRow = 1;
    s.dialogs.inputAnswers.push_back(c.answer);
    s.editor->RenamePlayer();
    ASSERT_GE(s.dialogs.shown.size(), 1u);
    EXPECT_EQ(s.dialogs.shown[0].title, u"Enter new name for player (11ch max)");
    EXPECT_EQ(s.dialogs.shown[0].text, u"Player Name:");
    EXPECT_EQ(s.dialogs.Texts("message"), c.message.empty() ? std::vector<std::u16string>{}
                                                             : std::vector<std::u16string>{c.message});
    const Bytes record = RecordOf(s.Saved(), 2);
    const std::string stored(record.begin() + PlayerName, record.begin() + PlayerName + PlayerNameLength);
    // Only as many bytes as the case names are compared, so "Bob" checks the first three and "Max"
    // all eleven.
    EXPECT_EQ(stored.substr(0, c.stored.size()), c.stored);
    if (c.answer && c.message.empty()) {
      EXPECT_EQ(s.view.rows.Row(1).text, u"Slot 2 > " + TrimPlayerName(*c.answer));
      // Slot 1 was loaded before. A successful rename leaves the renamed slot loaded.
      EXPECT_EQ(s.editor->CurrentSlot(), 2);
    }
  }
}

TEST(SlotEditorCommands, ASlotCommandWithNoSlotSelectedSaysSo) {
  EditorSession s(ThreeSlots());
  s.view.selectedSlotRow = -1;
  for (Command command : {Command::kExportSlot, Command::kRenamePlayer, Command::kRaceProgress}) s.editor->Run(command);
  EXPECT_EQ(s.dialogs.Texts("message"),
            std::vector<std::u16string>(3, u"Select a slot first."));
  s.editor->Run(Command::kDeleteSlot);  // nothing to delete: the savegame stays
  EXPECT_EQ(s.Saved(), ThreeSlots());
}

TEST(SlotEditorFiles, ExportProposesTheSlotsNameAndAddsTheExtension) {
  // The extension is added unless the name already ends in it, whatever the letter case. Another
  // extension is kept, not replaced: mine.txt becomes mine.txt.sw2.
  const std::pair<std::string, std::string> names[] = {
      {"mine", "mine.sw2"}, {"mine.txt", "mine.txt.sw2"}, {"MINE.SW2", "MINE.SW2"}};
  for (const auto& [typed, written] : names) {
    SCOPED_TRACE(typed);
    EditorSession s(ThreeSlots());
    s.view.selectedSlotRow = 2;
    s.dialogs.fileAnswers.push_back(s.installation.exeFolder() + typed);
    s.editor->ExportSlot();
    ASSERT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"save"});
    EXPECT_EQ(s.dialogs.shown[0].title, u"Save slot as...");
    EXPECT_EQ(s.dialogs.shown[0].text, u"Slot-3.sw2");
    EXPECT_EQ(s.dialogs.shown[0].filter, u"Slotwright 2 files (*.sw2)|*.sw2");
    EXPECT_EQ(s.dialogs.shown[0].folder, s.installation.exeFolder() + "exchange");  // portable: beside the editor
    EXPECT_EQ(ReadFile(s.installation.exeFolder() + written), RecordOf(ThreeSlots(), 3));
  }
}

TEST(SlotEditorFiles, ImportAsksAboutARecordWithoutTheGamesMark) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    EditorSession s(ThreeSlots());
    Bytes unmarked = SlotRecordFixture(4, "Dan");
    // Clearing one of the four bytes is enough to break the mark and bring up the question.
    unmarked[0] = 0;
    const std::string file = s.installation.exeFolder() + "dan.sw2";
    WriteFile(file, unmarked);
    s.dialogs.fileAnswers.push_back(file);
    s.dialogs.askAnswers.push_back(yes);
    s.editor->ImportSlot();
    EXPECT_EQ(s.dialogs.shown[0].text, u"*.sw2");
    EXPECT_EQ(s.dialogs.Texts("question"),
              std::vector<std::u16string>{u"The game will not load this slot: its first four bytes are not the game's "
                                          u"mark. Import it anyway?"});
    // The record is appended byte for byte, its broken mark included. On "no" the savegame stays
    // as it was.
    EXPECT_EQ(s.Saved(), yes ? JoinBytes({ThreeSlots(), unmarked}) : ThreeSlots());
    EXPECT_EQ(s.view.rows.Count(), yes ? 4 : 3);
    if (yes) {
      // The imported slot is listed all the same, flagged as one the game passes over.
      EXPECT_TRUE(s.view.rows.Row(3).skipped);
    }
  }
}

TEST(SlotEditorFiles, DeleteRebuildsTheSavegameWithoutTheSlot) {
  EditorSession s(ThreeSlots());
  s.view.selectedSlotRow = 1;
  // Forgets the messages from the start, so the count below covers the deletion alone.
  s.view.statuses.clear();
  // No answer is queued for the question, so the scripted dialog has to say yes by itself.
  s.editor->DeleteSlot();
  EXPECT_EQ(s.Saved(), JoinBytes({RecordOf(ThreeSlots(), 1), RecordOf(ThreeSlots(), 3)}));
  EXPECT_EQ(s.view.rows.Count(), 2);
  // Slots are numbered by their place in the file, so Carol moves up from slot 3 to slot 2.
  EXPECT_EQ(s.view.rows.Row(1).text, u"Slot 2 > Carol");
  EXPECT_EQ(s.view.status, u"Slot 2 deleted");
  EXPECT_GT(s.view.statuses.size(), 3u);
  EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"question"});
}

TEST(SlotEditorFiles, BackupTellsWhereTheCopyWent) {
  EditorSession s(ThreeSlots());
  s.editor->BackupSavegame();
  // The suffix is a fixed text, which works only because the session gives the editor a fixed
  // clock.
  const std::string backup = s.installation.savegame() + ".20200102-030405";
  EXPECT_EQ(s.dialogs.Texts("information"),
            std::vector<std::u16string>{u"The savegame has been backuped to \r\n" + U(backup)});
  EXPECT_EQ(s.dialogs.shown[0].title, u"Information");
  EXPECT_EQ(ReadFile(backup), ThreeSlots());
}

TEST(SlotEditorProgress, TheFormsTicksAreWrittenOnlyWhenAccepted) {
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    EditorSession s(ThreeSlots());
    s.view.selectedSlotRow = 0;
    s.view.race.Select(8);  // the race box, not patched: race 9 is the current race
    s.dialogs.onRaceProgress = [&](RaceProgressForm& form) {
      EXPECT_EQ(form.Heading(), u"Slot 1 > Alice");
      // Clears the ticks that came from the record, so the result below can only come from
      // FinishBeforeCurrent.
      for (int race = 0; race < RaceCount; ++race) form.SetRaceTicked(race, false);
      form.FinishBeforeCurrent();
      EXPECT_TRUE(form.GameCompleted());  // the pattern's count is not 0
      form.SetGameCompleted(false);
      return accept;
    };
    s.editor->RaceProgress();
    const Slot slot{std::span<const std::uint8_t>(RecordOf(s.Saved(), 1))};
    if (!accept) {
      EXPECT_EQ(s.Saved(), ThreeSlots());
      continue;
    }
    // The form went by race 8 from the box, not by the race stored in the record, which is still
    // 1.
    EXPECT_EQ(FinishedRaces(slot), RacesFinishedThrough(8));
    EXPECT_EQ(slot.GameCompleted(), 0);
    EXPECT_EQ(slot.Money(), 1000);
  }
}

TEST(SlotEditorRestore, PutsTheAutomaticCopyBack) {
  EditorSession s(ThreeSlots());
  s.view.money = u"7";
  s.editor->Patch();  // keeps the run's automatic copy first
  // Makes sure the patch really changed the file. Otherwise the restore could pass without doing
  // anything.
  ASSERT_NE(s.Saved(), ThreeSlots());
  s.dialogs.onRestore = [](RestoreForm& form) {
    EXPECT_EQ(form.Rows().size(), 1u);
    EXPECT_EQ(form.Rows()[0].cells[RestoreForm::kKind].text, u"Automatic copy");
    EXPECT_EQ(form.Rows()[0].cells[RestoreForm::kPlayers].text, u"Alice, Bob, Carol");
    // Slots 2 and 3 are the same in both files and get no line.
    EXPECT_EQ(form.DifferenceLines(), std::vector<std::u16string>{u"Slot 1 > Alice: changed"});
    EXPECT_TRUE(form.RestoreEnabled());
    return true;
  };
  s.editor->RestoreEarlierCopy();
  EXPECT_EQ(s.Saved(), ThreeSlots());
  EXPECT_EQ(s.view.status.substr(0, 9), u"Restored ");
  // The boxes are loaded again from the restored file: the 7 typed before gives way to the stored
  // 1000.
  EXPECT_EQ(s.view.money, u"1000");
}

TEST(SlotEditorClose, HidesRemovesTheRunFolderAndShowsTheSplash) {
  EditorSession s(ThreeSlots());
  // The path is noted first, because closing removes the folder.
  const std::string runFolder = s.editor->TempDir();
  // With a file inside, the folder cannot be removed as an empty one; its contents have to go too.
  WriteFile(runFolder + "0", {1, 2});
  // More than a question: this call itself hides the window, removes the folder and shows the
  // splash.
  EXPECT_TRUE(s.editor->MayClose());
  EXPECT_FALSE(s.view.visible);
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(runFolder)));
  EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"splash"});
}

TEST(SlotEditorGame, StartGameStartsItInTheGameFolder) {
  EditorSession s(ThreeSlots());
  s.editor->StartGame();
  EXPECT_EQ(s.started, std::vector<std::string>{s.installation.gameFolder()});
  EXPECT_TRUE(s.dialogs.shown.empty());
}

TEST(SlotEditorMaximize, SetsEveryLevelTo30) {
  EditorSession s(ThreeSlots());
  s.editor->MaximizeApo();
  for (const Level level : kAllLevels) EXPECT_EQ(s.view.levels[level], 30);
}

}  // namespace
}  // namespace sw2::test

namespace sw2::test {
namespace {

// The labels come from the car box's items as the editor filled them: before the first
// "Refresh all" every car is unknown.
TEST(SlotEditorCatalogue, CarLabels) {
  // A key with '#' goes to the overload that takes a number, any other key to the one that takes
  // text. As text, the number needs both digits: "05" finds its car, "5" does not, while the
  // number 7 finds "07 Street Machine".
  const std::pair<std::string, std::u16string> cases[] = {
      {"#0", u"00 Eagle 3"},          {"#39", u"39 Digga"},          {"#52", u"52 HellRod"},
      {"#53", u"Unknown car <53>"},   {"#7", u"07 Street Machine"},  {"#-1", u"Unknown car <-1>"},
      {"#-5", u"Unknown car <-5>"},   {"#100", u"Unknown car <100>"}, {"5", u"Unknown car <5>"},
      {"05", u"05 Lamb O'Genie"},
  };
  FakeView view;
  ScriptedDialogs dialogs;
  Installation installation;
  EditorServices services;
  services.executableFolder = installation.exeFolder();
  services.environment = FakeEnvironment({});
  // The editor is built but not started, so the car box is still empty when the first labels are
  // asked for.
  SlotEditor editor(view, dialogs, services);
  const auto label = [&](const std::string& key) {
    return key[0] == '#' ? editor.GetCarLabel(std::stoi(key.substr(1))) : editor.GetCarLabel(FromUtf8(key));
  };
  // "Unknown car <" is 13 characters long; what follows it depends on the key and is left out
  // here.
  for (const auto& [key, expected] : cases) EXPECT_EQ(label(key).substr(0, 13), u"Unknown car <") << key;
  EXPECT_TRUE(editor.RefreshCombo(u"cars"));
  for (const auto& [key, expected] : cases) EXPECT_EQ(label(key), expected) << key;
  // Only the two names fill a box, each its own; refilling keeps the box's text, selects none.
  view.car.Type(u"12 typed");
  // The names have to match to the letter: "Races" and "races " leave the race box empty. The call
  // returns true even for a name that fills nothing, so its result does not tell whether a box was
  // filled.
  for (const char16_t* name : {u"Cars", u"CARS", u"Races", u"car", u"", u"races "}) EXPECT_TRUE(editor.RefreshCombo(name));
  EXPECT_TRUE(view.race.items.empty());
  EXPECT_EQ(view.car.items.size(), 53u);
  EXPECT_EQ(view.car.text, u"12 typed");
  EXPECT_EQ(view.car.index, -1);
  EXPECT_TRUE(editor.RefreshCombo(u"races"));
  EXPECT_EQ(view.race.items.size(), 40u);
}

}  // namespace
}  // namespace sw2::test
