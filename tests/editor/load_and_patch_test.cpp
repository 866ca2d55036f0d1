// The slot list, loading a slot into the boxes, and patching the boxes back into the savegame,
// checked byte for byte over the whole file.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor_test_support.h"
#include "savegame/slot_edits.h"

namespace sw2::test {
namespace {

// ---- savegame fixture ----

// The fields of one slot record as a test sets them. Every byte not set here keeps a
// pattern that differs per slot and per offset, so a byte written to the wrong place shows.
struct SlotFields {
  std::string name;  // up to 11 bytes; a shorter one ends with a 0 byte
  std::string date = "17/05/2023";
  std::string time = "21:45:09";
  std::int32_t money = 0;
  std::int32_t difficulty = 0;
  std::int32_t boughtCount = 0;
  std::vector<std::int32_t> boughtCars;  // the first entries; the rest keep the pattern
  std::uint32_t car = 0;
  std::uint32_t race = 0;
  std::uint32_t mission = 0;
  // In the record's order: Armor, Power, Offense, ArmorMax, PowerMax, OffenseMax.
  std::uint32_t upgrades[6] = {};
};

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int b = 0; b < 4; ++b) bytes.at(at + static_cast<std::size_t>(b)) = static_cast<std::uint8_t>(value >> (8 * b));
}

std::size_t At(int slot, std::int32_t offset) { return static_cast<std::size_t>((slot - 1) * SlotRecordSize + offset); }

void PutText(Bytes& record, std::int32_t offset, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    record.at(static_cast<std::size_t>(offset) + i) = static_cast<std::uint8_t>(text[i]);
}

Bytes Record(const SlotFields& f, int seed) {
  Bytes record(SlotRecordSize);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(seed * 53 + i * 7 + 0x11);
  PutText(record, PlayerName, f.name);
  if (f.name.size() < PlayerNameLength) record[PlayerName + f.name.size()] = 0;
  PutText(record, SavedDate, f.date);
  PutText(record, SavedTime, f.time);
  Put32(record, Money, static_cast<std::uint32_t>(f.money));
  Put32(record, Difficulty, static_cast<std::uint32_t>(f.difficulty));
  Put32(record, BoughtCarCount, static_cast<std::uint32_t>(f.boughtCount));
  for (std::size_t i = 0; i < f.boughtCars.size(); ++i)
    Put32(record, BoughtCars + 4 * i, static_cast<std::uint32_t>(f.boughtCars[i]));
  Put32(record, CurrentCar, f.car);
  Put32(record, CurrentRace, f.race);
  Put32(record, MissionEnabled, f.mission);
  const std::int32_t upgradeOffsets[] = {Armor, Power, Offense, ArmorMax, PowerMax, OffenseMax};
  for (int i = 0; i < 6; ++i) Put32(record, upgradeOffsets[i], f.upgrades[i]);
  return record;
}

// Slot 1: a plain slot whose upper bytes of the byte-read fields are all set.
SlotFields Slot1() {
  SlotFields f;
  f.name = "Max Damage";
  f.money = 123456;
  f.difficulty = 1;
  f.boughtCount = 3;
  f.boughtCars = {0, 5, 52};
  f.car = 0xA1B2C32C;      // car 44
  f.race = 0x00FF0004;     // race 05, no mission
  f.mission = 0x01000000;  // only the upper byte set: on
  const std::uint32_t upgrades[6] = {0x12340005, 0x00FF0006, 0x00000007, 0x0A0B0C1E, 0x00000019, 0xFFFFFF14};
  std::copy(std::begin(upgrades), std::end(upgrades), f.upgrades);
  return f;
}

// Slot 2: a full name, more bought cars than a record holds, an unknown car among them.
SlotFields Slot2() {
  SlotFields f;
  f.name = "ABCDEFGHIJK";
  f.date = "01/01/1999";
  f.time = "00:00:01";
  f.money = 16777216;
  f.difficulty = 2;
  f.boughtCount = 75;
  for (int i = 0; i < BoughtCarCapacity; ++i) f.boughtCars.push_back(i % 54);
  f.car = 39;
  f.race = 39;  // race 40, a mission
  f.mission = 0x0A0B0C00;
  for (int i = 0; i < 6; ++i) f.upgrades[i] = static_cast<std::uint32_t>(i + 1);
  return f;
}

// Slot 3: no name, a negative count, a difficulty outside the list, large upgrade bytes.
SlotFields Slot3() {
  SlotFields f;
  f.date = "03/03/2003";
  f.time = "03:03:03";
  f.money = -5;
  f.difficulty = 7;
  f.boughtCount = -3;
  f.race = 1;
  const std::uint32_t upgrades[6] = {200, 0, 255, 1, 2, 3};
  std::copy(std::begin(upgrades), std::end(upgrades), f.upgrades);
  return f;
}

// Slot 4: a name with a byte above 127, no bought cars, a mission race with mission off.
SlotFields Slot4() {
  SlotFields f;
  f.name = "Zo\xEB";
  f.date = "31/12/2000";
  f.time = "23:59:59";
  f.car = 51;
  f.race = 11;  // race 12, a mission
  return f;
}

// Four slots and 100 bytes after them that are no slot.
Bytes FixtureSavegame() {
  Bytes bytes = JoinBytes({Record(Slot1(), 1), Record(Slot2(), 2), Record(Slot3(), 3), Record(Slot4(), 4)});
  bytes[At(2, PlayerName + PlayerNameLength)] = 'Z';  // the name is not 0-terminated
  for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<std::uint8_t>(0xF0 ^ i));
  return bytes;
}

// The upgrade spin edits in the window's order.
constexpr Level kSpinOrder[] = {Level::kArmor, Level::kArmorMax, Level::kPower,
                                Level::kPowerMax, Level::kOffense, Level::kOffenseMax};

// What a patch writes into a slot.
struct PatchValues {
  std::int32_t difficulty;
  std::int32_t money;
  std::int32_t car;
  std::vector<std::int32_t> boughtCars;
  std::int32_t race;  // race number - 1
  bool mission;
  std::int32_t upgrades[6];  // in kSpinOrder
};

// The savegame after a patch of `slot` with `v`: whole int32 fields, bought-car entries up to
// the new count only; a ticked mission sets the low byte of its flag, an unticked one clears
// all four.
Bytes Patched(Bytes file, int slot, const PatchValues& v) {
  Put32(file, At(slot, Difficulty), static_cast<std::uint32_t>(v.difficulty));
  Put32(file, At(slot, Money), static_cast<std::uint32_t>(v.money));
  Put32(file, At(slot, CurrentCar), static_cast<std::uint32_t>(v.car));
  Put32(file, At(slot, BoughtCarCount), static_cast<std::uint32_t>(v.boughtCars.size()));
  for (std::size_t i = 0; i < v.boughtCars.size(); ++i)
    Put32(file, At(slot, BoughtCars) + 4 * i, static_cast<std::uint32_t>(v.boughtCars[i]));
  Put32(file, At(slot, CurrentRace), static_cast<std::uint32_t>(v.race));
  if (v.mission) {
    file.at(At(slot, MissionEnabled)) = 1;
  } else {
    Put32(file, At(slot, MissionEnabled), 0);
  }
  for (int i = 0; i < 6; ++i) Put32(file, At(slot, LevelOffset(kSpinOrder[i])), static_cast<std::uint32_t>(v.upgrades[i]));
  return file;
}

// Slot 1 as loaded: what a patch without any edit writes.
PatchValues Slot1AsLoaded() { return {1, 123456, 44, {0, 5, 52}, 4, true, {5, 30, 6, 25, 7, 20}}; }

// Where two byte runs first differ, for a readable failure; empty when they are equal.
std::string Difference(const Bytes& actual, const Bytes& expected) {
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    if (actual[i] != expected[i]) {
      return "byte " + std::to_string(i) + " (slot " + std::to_string(i / SlotRecordSize + 1) + ", offset " +
             std::to_string(i % SlotRecordSize) + ") is " + std::to_string(actual[i]) + ", expected " +
             std::to_string(expected[i]);
    }
  }
  if (actual.size() != expected.size())
    return std::to_string(actual.size()) + " bytes, expected " + std::to_string(expected.size());
  return {};
}

std::vector<std::string> DataFiles(const EditorSession& s) {
  return FolderEntries(s.installation.gameFolder() + "data");
}

const std::string kAutoCopy = "savedgames.ars.auto-20200102-030405";  // the stamp of FixedTime

// The user picks the item `text` of a box from its list.
void PickCar(EditorSession& s, const std::u16string& text) {
  s.view.car.Type(text);
  ASSERT_GE(s.view.car.index, 0) << ToUtf8(text);
  s.editor->CarTextChanged();
}
void PickRace(EditorSession& s, const std::u16string& text) {
  s.view.race.Type(text);
  ASSERT_GE(s.view.race.index, 0) << ToUtf8(text);
  s.editor->RaceTextChanged();
}

// ---- the slot list ----

TEST(SlotList, RefreshListsWholeRecordsOnly) {
  struct Case {
    std::size_t size;
    std::vector<std::u16string> rows;
    std::u16string status;
    std::u16string refreshedStatus;  // after "Refresh all"
    int currentSlot;
  };
  const Case cases[] = {
      {808 * 3 + 100, {u"Slot 1 > Max Damage", u"Slot 2 > ABCDEFGHIJK", u"Slot 3 > "}, u"Ready...", u"Refreshed: 3 slots", 1},
      {808, {u"Slot 1 > Max Damage"}, u"Ready...", u"Refreshed: 1 slot", 1},
      {807, {}, u"Refreshing...", u"Refreshing...", 0},  // one byte short of a record
      {500, {}, u"Refreshing...", u"Refreshing...", 0},
      {0, {}, u"Refreshing...", u"Refreshing...", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Bytes savegame = FixtureSavegame();
    savegame.resize(c.size);
    EditorSession s(savegame);
    for (int refresh = 0; refresh < 2; ++refresh) {  // at start-up, then by "Refresh all"
      if (refresh == 1) s.editor->RefreshAll();
      std::vector<std::u16string> rows;
      for (int row = 0; row < s.view.rows.Count(); ++row) rows.push_back(s.view.rows.Row(row).text);
      EXPECT_EQ(rows, c.rows);
      EXPECT_EQ(s.view.status, refresh == 1 ? c.refreshedStatus : c.status);
      EXPECT_EQ(s.editor->CurrentSlot(), c.currentSlot);
      EXPECT_TRUE(s.view.MenuEntryEnabled(Command::kExportSlot));
      EXPECT_TRUE(s.view.MenuEntryEnabled(Command::kDeleteSlot));
    }
    EXPECT_TRUE(s.dialogs.shown.empty());
    EXPECT_EQ(s.Saved(), savegame);
  }
}

// A long career's savegame is read a megabyte at a time: every row shows its own record, and
// the slot loaded after a new read is the one asked for, in whichever part of the file it lies,
// or the last slot when there are fewer now.
TEST(SlotList, ALongSavegameListsEveryRecordAndLoadsTheSlotAskedForFromAnyPart) {
  Bytes savegame;
  for (int n = 1; n <= 2600; ++n) {  // more than two reads' worth
    const Bytes record = SlotRecordFixture(n, "P" + std::to_string(n));
    savegame.insert(savegame.end(), record.begin(), record.end());
  }
  EditorSession s(savegame);
  ASSERT_EQ(s.view.rows.Count(), 2600);
  for (const int row : {0, 1295, 1296, 2599})
    EXPECT_EQ(s.view.rows.Row(row).text, u"Slot " + FromUtf8(std::to_string(row + 1)) + u" > P" +
                                             FromUtf8(std::to_string(row + 1)));
  EXPECT_TRUE(s.view.rows.Row(2599).newest);

  s.Pick(2499);
  s.editor->Run(Command::kImportSlot);  // cancelled: the list is read anew
  EXPECT_EQ(s.editor->CurrentSlot(), 2500);
  EXPECT_EQ(s.view.money, u"2500000");

  // Cut to 1400 records by another program: the last of them is loaded.
  savegame.resize(1400 * SlotRecordSize);
  WriteFile(s.installation.savegame(), savegame);
  s.editor->Run(Command::kImportSlot);
  EXPECT_EQ(s.view.rows.Count(), 1400);
  EXPECT_EQ(s.editor->CurrentSlot(), 1400);
  EXPECT_EQ(s.view.selectedSlotRow, 1399);
  EXPECT_EQ(s.view.money, u"1400000");
}

TEST(SlotList, RefreshCreatesAMissingSavegame) {
  EditorSession s(FixtureSavegame());
  s.Pick(1);
  ASSERT_EQ(s.editor->CurrentSlot(), 2);
  std::filesystem::remove(PathFromUtf8(s.installation.savegame()));

  s.editor->Run(Command::kRefreshAll);

  ASSERT_TRUE(FileExists(s.installation.savegame()));
  EXPECT_EQ(s.Saved(), Bytes());
  EXPECT_EQ(s.view.rows.Count(), 0);
  EXPECT_EQ(s.view.status, u"No savegame found");
  // Only the menu entries of export and delete are off; the rest stay as they are.
  EXPECT_EQ(s.view.menuEnabled, (std::map<Command, bool>{{Command::kExportSlot, false}, {Command::kDeleteSlot, false}}));
  EXPECT_EQ(s.editor->CurrentSlot(), 2);
  EXPECT_TRUE(s.dialogs.shown.empty());
}

// A refresh that loads no slot leaves the car and race boxes their text with no item
// selected; the next one that loads a slot selects its car and race again.
TEST(SlotList, ARefreshThatLoadsNoSlotLeavesTheBoxesTheirTextWithoutAnItem) {
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "a folder in place of the savegame" : "no savegame");
    EditorSession s(FixtureSavegame());
    const std::u16string car = s.view.car.text;
    const std::u16string race = s.view.race.text;
    const int carIndex = s.view.car.index;
    const int raceIndex = s.view.race.index;
    ASSERT_GE(carIndex, 0);
    ASSERT_GE(raceIndex, 0);
    const std::filesystem::path savegame = PathFromUtf8(s.installation.savegame());
    std::filesystem::remove(savegame);
    if (unreadable) std::filesystem::create_directory(savegame);

    s.editor->Run(Command::kRefreshAll);
    EXPECT_EQ(s.dialogs.shown.empty(), !unreadable);
    EXPECT_EQ(s.view.car.text, car);
    EXPECT_EQ(s.view.car.index, -1);
    EXPECT_EQ(s.view.race.text, race);
    EXPECT_EQ(s.view.race.index, -1);

    std::filesystem::remove_all(savegame);
    WriteFile(s.installation.savegame(), FixtureSavegame());
    s.editor->Run(Command::kRefreshAll);
    EXPECT_EQ(s.view.car.text, car);
    EXPECT_EQ(s.view.car.index, carIndex);
    EXPECT_EQ(s.view.race.text, race);
    EXPECT_EQ(s.view.race.index, raceIndex);
  }
}

// ---- loading a slot ----

TEST(LoadSlot, FillsEveryBox) {
  struct Case {
    int slot;
    std::u16string money;
    std::u16string car;
    int carIndex;
    std::optional<std::string> carPicture;
    std::u16string race;
    int raceIndex;
    std::vector<int> upgrades;  // in kSpinOrder
    std::u16string saved;
    std::u16string boughtCount;
    std::vector<std::u16string> bought;  // the first entries listed
    std::size_t boughtEntries;
    bool mission;
    std::u16string difficulty;
    int difficultyIndex;
    std::u16string memo;
  };
  const Case cases[] = {
      {1, u"123456", u"44 Eagle 3 (gold)", 44, "Car44", u"05 Twin Shrieks", 4, {5, 30, 6, 25, 7, 20},
       u"17/05/2023 21:45:09", u"3", {u"00 Eagle 3", u"05 Lamb O'Genie", u"52 HellRod"}, 3, true, u"1 - Normal", 1,
       u"Date    : 17/05/2023\nTime    : 21:45:09\nCar     : 44 Eagle 3 (gold)\nRace    : 05 Twin Shrieks\n"
       u"Money   : 123456\nArmor   : 5 / 30\nPower   : 6 / 25\nOffense : 7 / 20"},
      // 75 bought cars, 60 listed; car i % 54 at entry i, 53 unknown.
      {2, u"16777216", u"39 Digga", 39, std::nullopt, u"40 Mission : Carpocalypse Now!", 39, {1, 4, 2, 5, 3, 6},
       u"01/01/1999 00:00:01", u"75", {u"00 Eagle 3", u"01 Bugga"}, 60, true, u"2 - Hard", 2,
       u"Date    : 01/01/1999\nTime    : 00:00:01\nCar     : 39 Digga\nRace    : 40 Mission : Carpocalypse Now!\n"
       u"Money   : 16777216\nArmor   : 1 / 4\nPower   : 2 / 5\nOffense : 3 / 6"},
      // A negative count, a difficulty outside the list.
      {3, u"-5", u"00 Eagle 3", 0, "Car00", u"02 Rocky Too", 1, {200, 1, 0, 2, 255, 3}, u"03/03/2003 03:03:03", u"-3",
       {}, 0, false, u"", -1,
       u"Date    : 03/03/2003\nTime    : 03:03:03\nCar     : 00 Eagle 3\nRace    : 02 Rocky Too\nMoney   : -5\n"
       u"Armor   : 200 / 1\nPower   : 0 / 2\nOffense : 255 / 3"},
      // No bought cars; a mission race with the flag off shows it off, as stored.
      {4, u"0", u"51 CopCar", 51, "Car51", u"12 Mission : Outbreak!", 11, {0, 0, 0, 0, 0, 0}, u"31/12/2000 23:59:59",
       u"0", {}, 0, false, u"0 - Easy", 0,
       u"Date    : 31/12/2000\nTime    : 23:59:59\nCar     : 51 CopCar\nRace    : 12 Mission : Outbreak!\n"
       u"Money   : 0\nArmor   : 0 / 0\nPower   : 0 / 0\nOffense : 0 / 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EditorSession s(FixtureSavegame());
    // Every row comes from another slot first, so that nothing is left over by chance.
    s.Pick(c.slot == 3 ? 0 : 2);
    s.Pick(c.slot - 1);

    EXPECT_EQ(s.editor->CurrentSlot(), c.slot);
    EXPECT_EQ(s.view.money, c.money);
    EXPECT_EQ(s.view.car.text, c.car);
    EXPECT_EQ(s.view.car.index, c.carIndex);
    EXPECT_EQ(s.editor->SelectedCarNumber(), c.carIndex);
    EXPECT_EQ(s.view.carPicture, c.carPicture);
    EXPECT_EQ(s.view.race.text, c.race);
    EXPECT_EQ(s.view.race.index, c.raceIndex);
    EXPECT_EQ(s.view.racePicture, "Race" + std::string(c.raceIndex < 10 ? "0" : "") + std::to_string(c.raceIndex));
    std::vector<int> shown;
    for (const Level level : kSpinOrder) shown.push_back(s.view.levels[level]);
    EXPECT_EQ(shown, c.upgrades);
    EXPECT_EQ(s.view.savedOn, c.saved);
    EXPECT_EQ(s.view.boughtCarCount, c.boughtCount);
    ASSERT_EQ(s.view.boughtCars.size(), c.boughtEntries);
    EXPECT_TRUE(std::equal(c.bought.begin(), c.bought.end(), s.view.boughtCars.begin()));
    if (c.slot == 2) {
      EXPECT_EQ(s.view.boughtCars[52], u"52 HellRod");
      EXPECT_EQ(s.view.boughtCars[53], u"Unknown car <53>");
      EXPECT_EQ(s.view.boughtCars[54], u"00 Eagle 3");
      EXPECT_EQ(s.view.boughtCars.back(), u"05 Lamb O'Genie");
    }
    EXPECT_EQ(s.view.mission, c.mission);
    EXPECT_EQ(s.view.difficulty.text, c.difficulty);
    EXPECT_EQ(s.view.difficulty.index, c.difficultyIndex);
    EXPECT_EQ(s.editor->InformationMemo(), c.memo);
    // Loading reads only.
    EXPECT_TRUE(s.dialogs.shown.empty());
    EXPECT_EQ(s.Saved(), FixtureSavegame());
    EXPECT_EQ(DataFiles(s), std::vector<std::string>{"savedgames.ars"});
  }
}

TEST(LoadSlot, TheRowsShowTheNamesAsStored) {
  EditorSession s(FixtureSavegame());
  ASSERT_EQ(s.view.rows.Count(), 4);
  EXPECT_EQ(s.view.rows.Row(1).text, u"Slot 2 > ABCDEFGHIJK");
  EXPECT_EQ(s.view.rows.Row(2).text, u"Slot 3 > ");
  EXPECT_EQ(s.view.rows.Row(3).text, u"Slot 4 > Zo\u00EB");
}

// ---- patching ----

TEST(Patch, WritesExactlyTheEditedFieldsAndKeepsOneCopyFirst) {
  EditorSession s(FixtureSavegame());
  s.Pick(1);
  s.view.money = u"999";
  s.view.difficulty.Select(0);
  PickRace(s, u"12 Mission : Outbreak!");
  const int levels[] = {9, 12, -1, 99, 0, 7};
  for (int i = 0; i < 6; ++i) s.view.levels[kSpinOrder[i]] = levels[i];
  // The bought cars through the list's commands: 00, then 52, 05 and 39 added, 39 removed
  // again, the rest sorted.
  s.editor->Run(Command::kResetToEagleOnly);
  for (const char16_t* car : {u"52 HellRod", u"05 Lamb O'Genie", u"39 Digga"}) {
    PickCar(s, car);
    s.editor->Run(Command::kAddCurrentCarToOwned);
  }
  s.view.selectedBoughtCar = 3;
  s.editor->Run(Command::kRemoveCurrentCar);
  s.editor->Run(Command::kSortCars);
  EXPECT_EQ(s.view.boughtCars, (std::vector<std::u16string>{u"00 Eagle 3", u"05 Lamb O'Genie", u"52 HellRod"}));
  PickCar(s, u"44 Eagle 3 (gold)");

  s.editor->Patch();

  EXPECT_TRUE(s.dialogs.shown.empty());
  // Slot 2 was ticked (0x0A0B0C00): only the low byte of the flag is written.
  const Bytes expected = Patched(FixtureSavegame(), 2, {0, 999, 44, {0, 5, 52}, 11, true, {9, 12, -1, 99, 0, 7}});
  EXPECT_EQ(Difference(s.Saved(), expected), "");
  EXPECT_EQ(s.Saved()[At(2, MissionEnabled) + 1], 0x0C);
  // The first change of the run kept the savegame as it was beside it.
  const std::string data = s.installation.gameFolder() + "data" + Installation::Delimiter();
  EXPECT_EQ(DataFiles(s), (std::vector<std::string>{"savedgames.ars", kAutoCopy}));
  EXPECT_EQ(Difference(ReadFile(data + kAutoCopy), FixtureSavegame()), "");

  // A second patch, with the mission unticked, writes again (the whole flag is cleared); the
  // copy stays the first one.
  s.view.mission = false;
  s.editor->Patch();
  Bytes unticked = expected;
  Put32(unticked, At(2, MissionEnabled), 0);
  EXPECT_EQ(Difference(s.Saved(), unticked), "");
  EXPECT_EQ(DataFiles(s), (std::vector<std::string>{"savedgames.ars", kAutoCopy}));
  EXPECT_EQ(Difference(ReadFile(data + kAutoCopy), FixtureSavegame()), "");
}

TEST(Patch, ATextThatIsNoNumberStopsItAndPointsAtItsBox) {
  struct Case {
    const char* name;
    std::function<void(EditorSession&)> type;
    std::u16string error;
    EditorBox box;
    int row;
  };
  const Case cases[] = {
      {"difficulty x", [](EditorSession& s) { s.view.difficulty.Type(u"x"); }, u"''x'' is not a valid integer value.",
       EditorBox::kDifficulty, -1},
      {"difficulty -1, read by its first character", [](EditorSession& s) { s.view.difficulty.Type(u"-1"); },
       u"''-'' is not a valid integer value.", EditorBox::kDifficulty, -1},
      {"difficulty Hard", [](EditorSession& s) { s.view.difficulty.Type(u"Hard"); },
       u"''H'' is not a valid integer value.", EditorBox::kDifficulty, -1},
      {"money 12x", [](EditorSession& s) { s.view.money = u"12x"; }, u"''12x'' is not a valid integer value.",
       EditorBox::kMoney, -1},
      {"money emptied", [](EditorSession& s) { s.view.money = u""; }, u"'''' is not a valid integer value.",
       EditorBox::kMoney, -1},
      {"money above int32", [](EditorSession& s) { s.view.money = u"2147483648"; },
       u"''2147483648'' is not a valid integer value.", EditorBox::kMoney, -1},
      {"car 7x", [](EditorSession& s) { s.view.car.Type(u"7x Car"); }, u"''7x'' is not a valid integer value.",
       EditorBox::kCar, -1},
      {"race ab", [](EditorSession& s) { s.view.race.Type(u"ab"); }, u"''ab'' is not a valid integer value.",
       EditorBox::kRace, -1},
      // Whatever the car box shows can be added to the list, a typed text too.
      {"a typed bought car",
       [](EditorSession& s) {
         s.view.car.Type(u"zz");
         s.editor->Run(Command::kAddCurrentCarToOwned);
         s.view.car.Select(5);
       },
       u"''zz'' is not a valid integer value.", EditorBox::kBoughtCars, 53},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession s(FixtureSavegame());
    // Other fields are edited too: none of them may reach the file.
    s.view.levels[Level::kArmor] = 1;
    s.editor->Run(Command::kGiveAllCars);
    c.type(s);
    s.dialogs.shown.clear();

    s.editor->Patch();

    EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"error"});
    EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{c.error});
    EXPECT_EQ(s.dialogs.shown.at(0).title, s.editor->ApplicationTitle());
    EXPECT_EQ(s.view.pointedAt, std::optional(std::pair(c.box, c.row)));
    EXPECT_EQ(Difference(s.Saved(), FixtureSavegame()), "");
    EXPECT_EQ(DataFiles(s), std::vector<std::string>{"savedgames.ars"});
  }
}

TEST(Patch, KeepsWhatNoBoxChose) {
  // Slot 2 stores a car byte of 60, a race byte of 45 and a difficulty of 9: none is an item of
  // its box, so each box is left empty.
  SlotFields outside = Slot1();
  outside.name = "Outside";
  outside.car = 0x7766553C;
  outside.race = 0x0000012D;
  outside.difficulty = 9;
  const Bytes savegame = JoinBytes({Record(Slot1(), 1), Record(outside, 2)});
  for (const bool storedOutsideTheLists : {true, false}) {  // otherwise the user emptied the boxes
    SCOPED_TRACE(storedOutsideTheLists);
    EditorSession s(savegame);
    // Slot 1 (car 44) was loaded first, so a car number is left over from it.
    ASSERT_EQ(s.editor->SelectedCarNumber(), 44);
    const int slot = storedOutsideTheLists ? 2 : 1;
    if (storedOutsideTheLists) {
      s.Pick(1);
    } else {
      s.view.car.Type(u"");
      s.editor->CarTextChanged();
      s.view.race.Type(u"");
      s.editor->RaceTextChanged();
      s.view.difficulty.Type(u"");
    }
    EXPECT_EQ(s.view.car.text, u"");
    EXPECT_EQ(s.view.race.text, u"");
    EXPECT_EQ(s.view.difficulty.text, u"");
    s.view.money = u"777";

    s.editor->Patch();

    EXPECT_TRUE(s.dialogs.shown.empty());
    // Everything else is written; car, race and difficulty keep all four stored bytes.
    PatchValues v = Slot1AsLoaded();
    v.money = 777;
    Bytes expected = Patched(savegame, slot, v);
    for (const std::int32_t kept : {CurrentCar, CurrentRace, Difficulty}) {
      const auto at = static_cast<std::ptrdiff_t>(At(slot, kept));
      std::copy_n(savegame.begin() + at, 4, expected.begin() + at);
    }
    EXPECT_EQ(Difference(s.Saved(), expected), "");
  }
}

TEST(Patch, WritesUnknownBoughtCarsBackAsLoaded) {
  // Numbers the catalogue does not know are listed as "Unknown car <..>" entries.
  SlotFields slot = Slot1();
  slot.boughtCount = 4;
  slot.boughtCars = {7, 300, -1, 53};
  const Bytes savegame = Record(slot, 1);
  EditorSession s(savegame);
  EXPECT_EQ(s.view.boughtCars, (std::vector<std::u16string>{u"07 Street Machine", u"Unknown car <300>",
                                                            u"Unknown car <-1>", u"Unknown car <53>"}));
  s.editor->Patch();
  EXPECT_TRUE(s.dialogs.shown.empty());
  PatchValues v = Slot1AsLoaded();
  v.boughtCars = {7, 300, -1, 53};
  EXPECT_EQ(Difference(s.Saved(), Patched(savegame, 1, v)), "");

  // Sorted, removed from and added to, each entry still stands for its own number.
  s.editor->Run(Command::kSortCars);
  EXPECT_EQ(s.view.boughtCars, (std::vector<std::u16string>{u"07 Street Machine", u"Unknown car <-1>",
                                                            u"Unknown car <300>", u"Unknown car <53>"}));
  s.view.selectedBoughtCar = 0;
  s.editor->Run(Command::kRemoveCurrentCar);
  PickCar(s, u"10 Hick Pickup");
  s.editor->Run(Command::kAddCurrentCarToOwned);
  s.editor->Patch();
  EXPECT_TRUE(s.dialogs.shown.empty());
  v.car = 10;
  v.boughtCars = {-1, 300, 53, 10};
  EXPECT_EQ(Difference(s.Saved(), Patched(savegame, 1, v)), "");
}

TEST(Patch, UntickingTheMissionClearsTheWholeFlag) {
  // Slot 1 is on through the flag's upper byte only: 00 00 00 01.
  EditorSession s(FixtureSavegame());
  ASSERT_TRUE(s.view.mission);
  s.view.mission = false;
  s.editor->Patch();
  EXPECT_TRUE(s.dialogs.shown.empty());
  PatchValues v = Slot1AsLoaded();
  v.mission = false;
  const Bytes saved = s.Saved();
  EXPECT_EQ(Difference(saved, Patched(FixtureSavegame(), 1, v)), "");
  EXPECT_EQ(Bytes(saved.begin() + MissionEnabled, saved.begin() + MissionEnabled + 4), (Bytes{0, 0, 0, 0}));
  // It stays off when the slot is loaded again; ticking it again sets the low byte.
  s.Pick(1);
  s.Pick(0);
  EXPECT_FALSE(s.view.mission);
  s.view.mission = true;
  s.editor->Patch();
  EXPECT_TRUE(s.dialogs.shown.empty());
  const Bytes ticked = s.Saved();
  EXPECT_EQ(Difference(ticked, Patched(saved, 1, Slot1AsLoaded())), "");
  EXPECT_EQ(Bytes(ticked.begin() + MissionEnabled, ticked.begin() + MissionEnabled + 4), (Bytes{1, 0, 0, 0}));
}

// Slot 4 is on a mission race with its flag off: loading and patching keep the flag as stored;
// only a race the player chooses ticks it.
TEST(Patch, TheMissionFlagChangesOnlyWhenThePlayerChangesIt) {
  EditorSession s(FixtureSavegame());
  s.Pick(3);
  ASSERT_FALSE(s.view.mission);
  s.view.money = u"7";
  s.editor->Patch();
  EXPECT_TRUE(s.dialogs.shown.empty());
  const auto flag = [&] {
    const Bytes saved = s.Saved();
    return Bytes(saved.begin() + At(4, MissionEnabled), saved.begin() + At(4, MissionEnabled) + 4);
  };
  EXPECT_EQ(flag(), (Bytes{0, 0, 0, 0}));
  EXPECT_FALSE(s.view.mission);

  PickRace(s, u"16 Mission : Trucking Hell");
  EXPECT_TRUE(s.view.mission);
  s.editor->Patch();
  EXPECT_EQ(flag(), (Bytes{1, 0, 0, 0}));
}

TEST(Patch, BoughtCarsUpToTheRecordsCapacity) {
  const std::pair<int, bool> cases[] = {{7, true}, {8, false}, {12, false}};  // cars added after all 53
  for (const auto& [added, written] : cases) {
    SCOPED_TRACE(added);
    EditorSession s(FixtureSavegame());
    s.editor->Run(Command::kGiveAllCars);
    ASSERT_EQ(s.view.boughtCars.size(), 53u);
    PickCar(s, u"07 Street Machine");
    for (int i = 0; i < added; ++i) s.editor->Run(Command::kAddCurrentCarToOwned);
    EXPECT_EQ(s.view.boughtCarCount, FromUtf8(std::to_string(53 + added)));

    s.editor->Patch();

    if (written) {
      PatchValues v = Slot1AsLoaded();
      v.car = 7;
      v.boughtCars.clear();
      for (int car = 0; car < 53; ++car) v.boughtCars.push_back(car);
      for (int i = 0; i < added; ++i) v.boughtCars.push_back(7);
      EXPECT_TRUE(s.dialogs.shown.empty());
      // The sixtieth entry ends right before the car, which gets its own value.
      EXPECT_EQ(Difference(s.Saved(), Patched(FixtureSavegame(), 1, v)), "");
    } else {
      EXPECT_EQ(s.dialogs.Texts("message"),
                std::vector<std::u16string>{FromUtf8(*BoughtCarsRefusal(static_cast<std::size_t>(53 + added)))});
      EXPECT_EQ(s.dialogs.shown.at(0).title, s.editor->ApplicationTitle());
      EXPECT_EQ(Difference(s.Saved(), FixtureSavegame()), "");
      EXPECT_EQ(s.view.boughtCars.size(), static_cast<std::size_t>(53 + added));
    }
  }
}

TEST(Patch, TheDifficultyIsItsTextsFirstCharacter) {
  const std::pair<std::u16string, int> cases[] = {
      {u"2 - Hard", 2}, {u"0 - Easy", 0}, {u"2", 2}, {u"9", 9}, {u"1x", 1}};
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(ToUtf8(text));
    EditorSession s(FixtureSavegame());
    s.view.difficulty.Type(text);
    s.editor->Patch();
    EXPECT_TRUE(s.dialogs.shown.empty());
    PatchValues v = Slot1AsLoaded();
    v.difficulty = value;
    EXPECT_EQ(Difference(s.Saved(), Patched(FixtureSavegame(), 1, v)), "");
  }
}

TEST(Patch, MaximizeApoWritesOnlyWithPatch) {
  EditorSession s(FixtureSavegame());
  s.editor->MaximizeApo();
  for (const Level level : kAllLevels) EXPECT_EQ(s.view.levels[level], 30);
  EXPECT_EQ(Difference(s.Saved(), FixtureSavegame()), "");
  EXPECT_EQ(DataFiles(s), std::vector<std::string>{"savedgames.ars"});

  s.editor->Patch();

  EXPECT_TRUE(s.dialogs.shown.empty());
  PatchValues v = Slot1AsLoaded();
  std::fill(std::begin(v.upgrades), std::end(v.upgrades), 30);
  EXPECT_EQ(Difference(s.Saved(), Patched(FixtureSavegame(), 1, v)), "");
}

TEST(Patch, WithoutASlotWritesNothing) {
  Bytes savegame = FixtureSavegame();
  savegame.resize(500);
  EditorSession s(savegame);
  ASSERT_EQ(s.editor->CurrentSlot(), 0);
  s.view.difficulty.Type(u"1");
  s.view.money = u"100";
  PickCar(s, u"05 Lamb O'Genie");
  PickRace(s, u"01 Nice Beaver");
  EXPECT_TRUE(s.dialogs.shown.empty());

  s.editor->Patch();

  EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{u"I/O error 131."});
  EXPECT_EQ(Difference(s.Saved(), savegame), "");
  // Refused, it changed nothing, so it kept no automatic copy either.
  EXPECT_EQ(DataFiles(s), std::vector<std::string>{"savedgames.ars"});
}

}  // namespace
}  // namespace sw2::test
