#include "savegame/demo_savegame.h"

#include <gtest/gtest.h>

#include <set>

#include "game_folder.h"

namespace sw2 {
namespace {

TEST(DemoSavegameTest, HoldsThreePlausibleSlotsReadableByTheEditor) {
  test::GameFolder game;
  const test::Bytes demo = MakeDemoSavegame();
  ASSERT_EQ(demo.size(), 3u * SlotRecordSize);
  test::WriteFile(game.SavePath(), demo);
  FileHandle file = FileHandle::OpenExisting(game.SavePath());

  // Every byte that belongs to no named field stays 0.
  std::vector<bool> named(SlotRecordSize, false);
  const auto name = [&](std::int32_t offset, std::int32_t width) {
    std::fill(named.begin() + offset, named.begin() + offset + width, true);
  };
  name(PlayerName, PlayerNameLength);
  name(SavedDate, SavedDateLength);
  name(SavedTime, SavedTimeLength);
  name(Money, 4);
  name(Difficulty, 4);
  name(BoughtCarCount, 4 + 4 * BoughtCarCapacity);
  name(CurrentCar, OffenseMax + 4 - CurrentCar);

  std::set<std::u16string> names;
  int missions = 0;
  for (std::int32_t slot = 1; slot <= 3; ++slot) {
    SCOPED_TRACE(slot);
    const std::u16string player = SavegameFields::ReadString(file, slot, PlayerName, PlayerNameLength + 1);
    EXPECT_FALSE(player.empty());
    EXPECT_LE(player.size(), static_cast<std::size_t>(PlayerNameLength));
    names.insert(player);

    const std::u16string date = SavegameFields::ReadString(file, slot, SavedDate, SavedDateLength);
    ASSERT_EQ(date.size(), 10u);
    EXPECT_TRUE(date[2] == u'/' && date[5] == u'/');
    const std::u16string time = SavegameFields::ReadString(file, slot, SavedTime, SavedTimeLength);
    ASSERT_EQ(time.size(), 8u);
    EXPECT_TRUE(time[2] == u':' && time[5] == u':');

    EXPECT_GT(SavegameFields::ReadInt32(file, slot, Money), 0);
    const std::int32_t difficulty = SavegameFields::ReadInt32(file, slot, Difficulty);
    EXPECT_TRUE(difficulty >= 0 && difficulty <= 2) << difficulty;

    const std::int32_t bought = SavegameFields::ReadInt32(file, slot, BoughtCarCount);
    ASSERT_TRUE(bought >= 1 && bought <= BoughtCarCapacity) << bought;
    std::set<std::int32_t> cars;
    for (std::int32_t i = 0; i < bought; ++i) {
      const std::int32_t car = SavegameFields::ReadInt32(file, slot, BoughtCars + 4 * i);
      EXPECT_TRUE(car >= 0 && car <= 52) << car;
      cars.insert(car);
    }
    EXPECT_EQ(cars.size(), static_cast<std::size_t>(bought)) << "no car bought twice";
    EXPECT_EQ(cars.count(SavegameFields::ReadInt32(file, slot, CurrentCar)), 1u) << "drives a car it owns";

    const std::int32_t race = SavegameFields::ReadInt32(file, slot, CurrentRace);
    ASSERT_TRUE(race >= 0 && race <= 39) << race;
    EXPECT_EQ(SavegameFields::ReadInt32(file, slot, MissionEnabled), race % 4 == 3 ? 1 : 0) << race;
    missions += race % 4 == 3 ? 1 : 0;

    for (const auto& [level, max] : {std::pair{Armor, ArmorMax}, {Power, PowerMax}, {Offense, OffenseMax}}) {
      const std::int32_t value = SavegameFields::ReadInt32(file, slot, level);
      const std::int32_t limit = SavegameFields::ReadInt32(file, slot, max);
      EXPECT_TRUE(value >= 0 && value <= limit && limit <= 30) << value << " of " << limit;
    }
    for (std::int32_t offset = 0; offset < SlotRecordSize; ++offset) {
      if (!named[offset]) {
        EXPECT_EQ(demo[(slot - 1) * SlotRecordSize + offset], 0) << "offset " << offset;
      }
    }
  }
  EXPECT_EQ(names.size(), 3u) << "each slot has its own player";
  EXPECT_GE(missions, 1) << "the demo shows a mission race too";
}

}  // namespace
}  // namespace sw2
