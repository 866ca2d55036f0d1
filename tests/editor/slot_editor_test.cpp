// The editor's behaviour driven through its fake view and scripted dialogs: what the view
// shows, what the dialogs asked and what the savegame holds afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_test_support.h"
#include "savegame/race_progress.h"
#include "savegame/slot_edits.h"

namespace sw2::test {
namespace {


std::u16string U(const std::string& text) { return FromUtf8(text); }

TEST(SlotEditorStart, ListsTheSlotsAndLoadsSlotOne) {
  EditorSession s(PlayerSavegame(3));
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
  EXPECT_EQ(s.view.race.text, u"02 Rocky Too");
  EXPECT_EQ(s.view.carPicture, std::optional<std::string>("Car01"));
  EXPECT_EQ(s.view.racePicture, "Race01");
  EXPECT_EQ(s.view.difficulty.text, u"1 - Normal");
  EXPECT_EQ(s.view.boughtCars, (std::vector<std::u16string>{u"52 HellRod", u"00 Eagle 3", u"10 Hick Pickup"}));
  EXPECT_EQ(s.view.boughtCarCount, u"3");
  EXPECT_EQ(s.view.levels[Level::kArmor], 11);
  EXPECT_EQ(s.view.levels[Level::kOffenseMax], 16);
  EXPECT_NE(s.editor->InformationMemo().find(u"Car     : 01 Bugga\nRace    : 02 Rocky Too\nMoney   : 1000\nArmor   : 11 / 14"),
            std::u16string::npos);
  EXPECT_TRUE(s.dialogs.shown.empty());
}

TEST(SlotEditorPatch, WritesTheBoxesIntoTheLoadedSlotOnly) {
  EditorSession s(PlayerSavegame(3));
  s.Pick(1);
  ASSERT_EQ(s.editor->CurrentSlot(), 2);
  s.view.money = u"4242";
  s.view.levels[Level::kPower] = 25;
  s.view.race.Type(u"08 Mission : Eye of the Beaver");
  s.editor->RaceTextChanged();
  EXPECT_TRUE(s.view.mission);  // a mission race ticks the box
  EXPECT_EQ(s.view.racePicture, "Race07");
  s.editor->Patch();
  EXPECT_TRUE(s.dialogs.shown.empty());

  Slot expected{std::span<const std::uint8_t>(RecordOf(PlayerSavegame(3), 2))};
  expected.SetMoney(4242);
  expected.SetDifficulty(2);
  expected.SetCurrentCar(2);
  expected.SetBoughtCars(std::vector<std::int32_t>{52, 0, 10});
  expected.SetCurrentRace(7);
  expected.SetMissionEnabled(true);
  for (int i = 0; i < 6; ++i) expected.SetLevel(kAllLevels[i], 12 + i);
  expected.SetLevel(Level::kPower, 25);
  const Bytes saved = s.Saved();
  EXPECT_EQ(RecordOf(saved, 1), RecordOf(PlayerSavegame(3), 1));
  EXPECT_EQ(RecordOf(saved, 2), Bytes(expected.bytes().begin(), expected.bytes().end()));
  EXPECT_EQ(RecordOf(saved, 3), RecordOf(PlayerSavegame(3), 3));
}

TEST(SlotEditorPatch, RefusedWhenTheGameRewroteTheSlotMeanwhile) {
  EditorSession s(PlayerSavegame(3));
  Bytes rewritten = PlayerSavegame(3);
  rewritten[100] ^= 0xFF;  // slot 1, in place: same size
  WriteFile(s.installation.savegame(), rewritten);
  s.view.money = u"5";
  s.editor->Patch();
  EXPECT_EQ(s.dialogs.Texts("error"),
            std::vector<std::u16string>{u"The savegame was changed by another program since it was read (it now holds "
                                        u"3 slots). Nothing was written; use Refresh all."});
  EXPECT_EQ(s.Saved(), rewritten);
}

TEST(SlotEditorUnpatched, WhatTheBoxesShowByTheFirstByteIsNoEdit) {
  Slot odd{std::span<const std::uint8_t>(SlotRecordFixture(2, "Bob"))};
  odd.SetCurrentCar(308);  // shown as 52
  odd.SetCurrentRace(3);   // a mission, shown with its flag as stored
  odd.SetMissionEnabled(false);
  EditorSession s(JoinBytes({SlotRecordFixture(1, "Alice"), Bytes(odd.bytes().begin(), odd.bytes().end())}));
  s.Pick(1);
  EXPECT_FALSE(s.view.mission);
  s.Pick(0);
  EXPECT_TRUE(s.dialogs.shown.empty());
  EXPECT_EQ(s.editor->CurrentSlot(), 1);
}

}  // namespace
}  // namespace sw2::test

namespace sw2::test {
namespace {

// "Refresh all" gives each box its catalogue. The very list a box holds is not given again (the
// editor is the one place that skips it) unless no slot gets loaded: then the boxes end as a
// refresh leaves them, their texts kept and no item selected.
TEST(SlotEditorCatalogue, TheSameListIsGivenAgainOnlyWhenNoSlotIsLoaded) {
  EditorSession s(PlayerSavegame(3));
  EXPECT_EQ(s.view.car.items.size(), 53u);
  EXPECT_EQ(s.view.race.items.size(), 40u);
  EXPECT_EQ(s.view.itemListsShown, 2);

  s.editor->RefreshAll();
  EXPECT_EQ(s.view.itemListsShown, 2);
  EXPECT_EQ(s.view.car.text, u"01 Bugga");  // slot 1's car, selected anew
  EXPECT_EQ(s.view.car.index, 1);

  // A savegame without a whole record loads no slot.
  WriteFile(s.installation.savegame(), Bytes(100, 0));
  s.view.car.Type(u"12 typed");
  s.dialogs.changesAnswers.push_back(UnpatchedAnswer::kDiscard);
  s.editor->RefreshAll();
  EXPECT_EQ(s.view.itemListsShown, 4);
  EXPECT_EQ(s.view.car.items.size(), 53u);
  EXPECT_EQ(s.view.race.items.size(), 40u);
  EXPECT_EQ(s.view.car.text, u"12 typed");
  EXPECT_EQ(s.view.car.index, -1);
  EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"unpatched"});
}

}  // namespace
}  // namespace sw2::test
