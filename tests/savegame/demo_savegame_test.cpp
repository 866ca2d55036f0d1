/*
 * Checks the demo savegame in two forms, the list of slots and the bytes of the file. The one test
 * first ties the file to the list by its size and its second record, then walks the slots in
 * order, carrying the previous time, a tally per player and a count of completed games through the
 * loop. The tally and the count are judged after it, since no single slot can show them.
 */
#include "savegame/demo_savegame.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace sw2 {
namespace {

// "dd/mm/yyyy" + "hh:nn:ss" as "yyyymmddhhnnss", which sorts in time order.
std::u16string SortableTime(const Slot& slot) {
  const std::u16string d = slot.SavedDate();
  // The colons of the time stay in: 01/05/2024 10:02:03 becomes 2024050110:02:03, which still
  // sorts because they stand at fixed places. A date shorter than six characters makes substr
  // throw.
  return d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2) + slot.SavedTime();
}

TEST(DemoSavegameTest, IsWrittenTheWayTheGameWritesItsSaves) {
  const std::vector<Slot> slots = MakeDemoSlots();
  ASSERT_GE(slots.size(), 5u);
  const std::vector<std::uint8_t> file = MakeDemoSavegame();
  ASSERT_EQ(file.size(), slots.size() * SlotRecordSize);
  EXPECT_EQ(Slot(std::span(file).subspan(SlotRecordSize, SlotRecordSize)), slots[1]);

  std::map<std::u16string, int> savesPerPlayer;
  std::u16string previous;
  int completed = 0;
  for (std::size_t n = 0; n < slots.size(); ++n) {
    const Slot& slot = slots[n];
    SCOPED_TRACE(n + 1);
    // With five slots the exception is n = 3, since 3 + 2 == 5.
    EXPECT_EQ(slot.HasGameMark(), n + 2 != slots.size()) << "only the record before the newest lacks the mark";
    EXPECT_FALSE(slot.PlayerName().empty());
    EXPECT_FALSE(slot.CarFileName().empty());
    EXPECT_GT(SortableTime(slot), previous) << "saves are appended in time order";
    previous = SortableTime(slot);
    ++savesPerPlayer[slot.PlayerName()];

    EXPECT_TRUE(slot.Difficulty() >= 0 && slot.Difficulty() <= 2);
    const std::vector<std::int32_t> cars = slot.ListedBoughtCars();
    EXPECT_EQ(std::set<std::int32_t>(cars.begin(), cars.end()).size(), cars.size()) << "no car bought twice";
    EXPECT_EQ(std::count(cars.begin(), cars.end(), slot.CurrentCar()), 1) << "drives a car it owns";
    for (const std::int32_t car : cars) EXPECT_TRUE(car >= 0 && car <= 52) << car;

    const std::int32_t race = slot.CurrentRace();
    ASSERT_TRUE(race >= 0 && race < RaceCount) << race;
    EXPECT_EQ(slot.MissionEnabled(), IsMissionRace(race));
    // A completed game has every race finished, any other exactly those before the current one: at
    // race 3 that is 0, 1 and 2.
    for (std::int32_t r = 0; r < RaceCount; ++r)
      EXPECT_EQ(slot.RaceFinished(r) != 0, slot.GameCompleted() != 0 || r < race) << "race " << r;
    completed += slot.GameCompleted() != 0;
    for (const auto& [level, max] : {std::pair{Level::kArmor, Level::kArmorMax}, {Level::kPower, Level::kPowerMax},
                                     {Level::kOffense, Level::kOffenseMax}}) {
      EXPECT_TRUE(slot.LevelValue(level) >= 0 && slot.LevelValue(level) <= slot.LevelValue(max) &&
                  slot.LevelValue(max) <= 30);
    }
    // Bytes the game does not write stay 0.
    for (const auto& [first, last_] : {std::pair{60, 81}, {90, 115}, {RacesFinished + 4 * RaceCount, Money - 1}}) {
      // Both ends are included, so 60 to 81 checks 22 bytes.
      for (int i = first; i <= last_; ++i) {
        EXPECT_EQ(slot.Byte(i), 0) << "byte " << i;
      }
    }
  }
  EXPECT_EQ(completed, 1);
  EXPECT_GE(std::count_if(savesPerPlayer.begin(), savesPerPlayer.end(), [](const auto& p) { return p.second >= 2; }), 2)
      << "players save more than once";
  EXPECT_TRUE(slots.back().GameCompleted()) << "the newest save completed the game";
}

}  // namespace
}  // namespace sw2
