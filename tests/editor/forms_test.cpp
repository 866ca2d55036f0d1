// The dialogs' forms, the slot rows and the command table: what a window builds its widgets
// from.
#include <gtest/gtest.h>

#include <set>

#include "editor/command_table.h"
#include "editor/race_progress_form.h"
#include "editor/restore_form.h"
#include "editor/slot_rows.h"
#include "editor_test_support.h"
#include "savegame/race_progress.h"

namespace sw2::test {
namespace {

// Drives the models behind the editor's dialogs with no window open: each form or row list is
// built from fixture slot records, changed through its own methods, and compared with the exact
// texts and states it should give. The race progress form hands its ticks back through Result,
// while the restore form works out its summary, its difference lines and whether restoring is
// allowed from the selected row. The slot rows are compared with a second list to find which ones
// need redrawing. The last test checks the command table and one menu.
TEST(RaceProgressForm, TextsTicksAndResult) {
  Slot slot{std::span<const std::uint8_t>(SlotRecordFixture(1, "Alice"))};
  // Clears the fixture's finished races, so that the ticks checked below come only from the form's
  // own calls.
  SetFinishedRaces(slot, RacesFinishedThrough(0));
  const RaceProgressForm untouched(slot, 4, {u"01 Nice Beaver", u"02 Rocky Too"}, 5);
  // Accepting the form without a change must give back an equal slot.
  EXPECT_EQ(untouched.Result(), slot);
  RaceProgressForm form(slot, 4, {u"01 Nice Beaver", u"02 Rocky Too"}, 5);
  EXPECT_EQ(form.Heading(), u"Slot 4 > Alice");
  EXPECT_EQ(form.GroupCaption(0), u"Group 1");
  EXPECT_EQ(form.GroupNote(0), u"Its mission unlocks group 2");
  EXPECT_EQ(form.GroupNote(RaceGroupCount - 1), u"Its mission is the last one");
  EXPECT_EQ(form.RaceCaption(1), u"02 Rocky Too");
  // Only two race names were passed, so index 2 falls back to its number counted from one.
  EXPECT_EQ(form.RaceCaption(2), u"Race 3");
  // The current race is index 5, so the shortcut below ticks indices 0 to 4; index 30 lies beyond
  // them and shows that it clears nothing.
  form.SetRaceTicked(30, true);
  form.FinishBeforeCurrent();  // races 1 to 5; the tick of race 31 stays
  for (int race = 0; race < RaceCount; ++race) EXPECT_EQ(form.RaceTicked(race), race < 5 || race == 30) << race;
  form.FinishAll();
  EXPECT_EQ(FinishedRaces(form.Result()), RacesFinishedThrough(RaceCount));
  EXPECT_EQ(form.Result().GameCompleted(), slot.GameCompleted());  // its tick did not change
  // Flipping the tick instead of setting it makes the check hold whichever state the fixture has.
  form.SetGameCompleted(!form.GameCompleted());
  EXPECT_NE(form.Result().GameCompleted(), slot.GameCompleted());
}

TEST(RestoreForm, RowsSummaryAndWhenRestoreIsEnabled) {
  const Bytes now = JoinBytes({SlotRecordFixture(1, "Alice"), SlotRecordFixture(2, "Bob")});
  EarlierCopy copy;
  copy.fileName = "savedgames.ars.auto-20200102-030405";
  // The final 2 shows as "(2)" after the time; the file name holds no such number.
  copy.name = {CopyKind::kAutomatic, {2020, 1, 2, 3, 4, 5}, 2};
  copy.bytes = JoinBytes({SlotRecordFixture(1, "Alice"), SlotRecordFixture(3, "Carl"), SlotRecordFixture(4, "Dan")});
  EarlierCopy broken;
  broken.fileName = "savedgames.ars.20200101-000000";
  broken.name = {CopyKind::kBackup, {2020, 1, 1, 0, 0, 0}, 1};
  // A copy with a reason here still gets a row, but with a warning and no way to restore it.
  broken.unreadable = "File access denied";
  RestoreForm form({copy, broken}, now, u"/g/savedgames.ars");
  EXPECT_EQ(form.Heading(), u"Copies of /g/savedgames.ars kept beside it, newest first. Restoring one first keeps a "
                            u"copy of the savegame as it is now.");
  ASSERT_EQ(form.Rows().size(), 2u);
  EXPECT_EQ(form.Rows()[0].cells[RestoreForm::kWhen].text, u"2020-01-02 03:04:05 (2)");
  EXPECT_EQ(form.Rows()[0].cells[RestoreForm::kWhen].tooltip, u"savedgames.ars.auto-20200102-030405");
  EXPECT_EQ(form.Rows()[0].cells[RestoreForm::kSlots].text, u"3");
  EXPECT_EQ(form.Rows()[0].cells[RestoreForm::kPlayers].tooltip, u"Alice\nCarl\nDan");
  EXPECT_EQ(form.Rows()[1].cells[RestoreForm::kKind].text, u"Backup");
  EXPECT_EQ(form.Rows()[1].cells[RestoreForm::kWarning].text, u"Cannot be read: File access denied");
  EXPECT_TRUE(form.Rows()[1].warning);
  // The first row is selected without any call to SelectRow.
  EXPECT_EQ(form.SelectedRow(), 0);
  EXPECT_TRUE(form.RestoreEnabled());
  // Slot 1 is equal on both sides and gives no line; slot 2 differs, and slot 3 exists only in the
  // copy.
  EXPECT_EQ(form.DifferenceLines(),
            (std::vector<std::u16string>{u"Slot 2 > Bob: changed (Carl in the copy)", u"Slot 3 > Dan: added"}));
  form.SelectRow(1);
  EXPECT_FALSE(form.RestoreEnabled());
  EXPECT_EQ(form.Summary(), u"This copy cannot be read: File access denied");
  // Row -1 means that nothing is selected.
  form.SelectRow(-1);
  EXPECT_EQ(form.Summary(), u"Select the copy to restore.");
  EXPECT_FALSE(form.RestoreEnabled());
  // With no copies the summary stays empty instead of asking for a selection.
  const RestoreForm none({}, now, u"/g/savedgames.ars");
  EXPECT_EQ(none.Heading(), u"No earlier copy of /g/savedgames.ars was found beside it.");
  EXPECT_EQ(none.Summary(), u"");
}

TEST(SlotRows, MarksTooltipsAndWhatChanged) {
  Bytes unmarked = SlotRecordFixture(2, "Bob");
  // Changing one of the first four bytes is enough to break the game's mark.
  unmarked[0] = 0;
  const SlotRows rows(JoinBytes({SlotRecordFixture(1, "Alice"), unmarked, Bytes(100, 7)}));
  ASSERT_EQ(rows.Count(), 2);  // trailing bytes are no slot
  const Slot first{std::span<const std::uint8_t>(SlotRecordFixture(1, "Alice"))};
  EXPECT_EQ(rows.Row(0).tooltip, u"Saved on " + first.SavedDate() + u" " + first.SavedTime());
  EXPECT_FALSE(rows.Row(0).newest);
  // Newest and skipped are judged separately, so a record without the mark can still be the
  // newest.
  EXPECT_TRUE(rows.Row(1).newest);
  EXPECT_TRUE(rows.Row(1).skipped);
  EXPECT_TRUE(rows.Newest(1) && rows.Skipped(1) && !rows.Newest(0) && !rows.Skipped(0));
  EXPECT_NE(rows.Row(1).tooltip.find(u"\nThe newest save: the game's \"load the most recent game\" takes it.\nThe game "
                                     u"skips this slot: its first four bytes are not the game's mark."),
            std::u16string::npos);
  // Equal lists give an empty range, told by a first row greater than the last.
  const auto [firstChanged, lastChanged] = RowsShowingDifferently(rows, rows);
  EXPECT_GT(firstChanged, lastChanged);
  const SlotRows renamed(JoinBytes({SlotRecordFixture(1, "Alicia"), unmarked}));
  // Both ends are inclusive, so (0, 0) is row 0 alone; the missing trailing bytes make no
  // difference.
  EXPECT_EQ(RowsShowingDifferently(rows, renamed), std::pair(0, 0));
}

TEST(CommandTable, EveryCommandOnceAndEveryMenuEntryACommand) {
  std::set<Command> commands;
  // Inserting a command already in the set returns false, so a duplicate fails under its entry's
  // name.
  for (const CommandEntry& entry : kCommands) EXPECT_TRUE(commands.insert(entry.command).second) << entry.name;
  EXPECT_EQ(ToUtf8(EntryOf(Command::kBackupSavegame).caption), "Backup save game");
  EXPECT_EQ(EntryOf(Command::kRenamePlayer).category, CommandCategory::kSlots);
  EXPECT_EQ(EntryOf(Command::kSortCars).category, CommandCategory::kCars);
  std::vector<Command> boughtCarMenu;
  for (const MenuItem& item : kBoughtCarMenu) boughtCarMenu.push_back(item.command);
  // The order counts too: moving, adding or removing a menu entry means changing this list.
  EXPECT_EQ(boughtCarMenu, (std::vector<Command>{Command::kResetToEagleOnly, Command::kAddCurrentCarToOwned,
                                                  Command::kRemoveCurrentCar, Command::kGiveAllCars,
                                                  Command::kSortCars}));
}

}  // namespace
}  // namespace sw2::test
