/*
 * Converts between the finish counts in a slot and one tick per race, both indexed from 0.
 */
#include "savegame/race_progress.h"

namespace sw2 {

RaceTicks FinishedRaces(const Slot& slot) {
  RaceTicks ticks{};
  for (std::int32_t race = 0; race < RaceCount; ++race) ticks[static_cast<std::size_t>(race)] = slot.RaceFinished(race) != 0;
  return ticks;
}

void SetFinishedRaces(Slot& slot, const RaceTicks& ticks) {
  for (std::int32_t race = 0; race < RaceCount; ++race) {
    const bool ticked = ticks[static_cast<std::size_t>(race)];
    const bool wasTicked = slot.RaceFinished(race) != 0;
    // A count of 5 whose race stays ticked is not written, so it does not drop to 1.
    if (ticked != wasTicked) slot.SetRaceFinished(race, ticked ? 1 : 0);
  }
}

RaceTicks RacesFinishedThrough(std::int32_t lastRaceNumber) {
  RaceTicks ticks{};
  // The index starts at 0, so a lastRaceNumber of 3 ticks indexes 0, 1 and 2.
  for (std::int32_t race = 0; race < RaceCount; ++race) ticks[static_cast<std::size_t>(race)] = race < lastRaceNumber;
  return ticks;
}

}  // namespace sw2
