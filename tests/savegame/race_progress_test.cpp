/*
 * Ticks stand for races finished at least once, and these tests pin how they are read from a
 * slot's counts and written back. FinishedRaces turns counts into ticks, and SetFinishedRaces
 * changes only the counts whose tick differs.
 */
#include "savegame/race_progress.h"

#include <gtest/gtest.h>

namespace sw2 {
namespace {

TEST(RaceProgress, ATickChangesACountOnlyWhenTheTickChanges) {
  Slot slot;
  slot.SetRaceFinished(0, 3);  // finished three times: stays 3 while ticked
  slot.SetRaceFinished(1, 1);
  slot.SetRaceFinished(39, 7);
  RaceTicks ticks = FinishedRaces(slot);
  EXPECT_TRUE(ticks[0] && ticks[1] && ticks[39] && !ticks[2]);
  ticks[1] = false;  // untick
  ticks[2] = true;   // tick a race at 0
  SetFinishedRaces(slot, ticks);
  EXPECT_EQ(slot.RaceFinished(0), 3);
  EXPECT_EQ(slot.RaceFinished(1), 0);
  EXPECT_EQ(slot.RaceFinished(2), 1);
  EXPECT_EQ(slot.RaceFinished(39), 7);
  for (std::int32_t race = 3; race < 39; ++race) EXPECT_EQ(slot.RaceFinished(race), 0) << race;
  // Only the 40 used entries of the game's table of 100 are touched.
  for (std::int32_t offset = RacesFinished + 4 * RaceCount; offset < Money; ++offset) EXPECT_EQ(slot.Byte(offset), 0);
}

TEST(RaceProgress, FinishingThroughARaceTicksTheRacesUpToIt) {
  struct Case { std::int32_t through; int ticked; };
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{4, 4}, Case{40, 40}, Case{99, 40}}) {
    const RaceTicks ticks = RacesFinishedThrough(c.through);
    int count = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      count += ticks[i];
      if (ticks[i]) {
        EXPECT_LT(static_cast<std::int32_t>(i), c.through);
      }
    }
    // With every ticked index below through, this count proves the ticks form an unbroken run from
    // race 0: four ticks below 4 can only be 0 to 3. A through of 99 stops at 40.
    EXPECT_EQ(count, c.ticked) << c.through;
  }
  // Groups hold four races: 39 / 4 + 1 = 10. Races 3 and 39 close their groups.
  EXPECT_EQ(RaceGroup(0), 1);
  EXPECT_EQ(RaceGroup(3), 1);
  EXPECT_EQ(RaceGroup(4), 2);
  EXPECT_EQ(RaceGroup(39), 10);
  EXPECT_TRUE(IsMissionRace(39) && IsMissionRace(3) && !IsMissionRace(4));
}

}  // namespace
}  // namespace sw2
