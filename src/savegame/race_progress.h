#pragma once
// Race progress as the player sees it: which of the 40 races are finished (the race menu ticks
// them, and a won mission opens the next group) and whether the game is completed. The record
// keeps a finish count per race; the editor shows "finished" as a tick and changes a count only
// when its tick changes, so counts the game kept stay as they were.
#include <array>
#include <cstdint>

#include "savegame/slot.h"

namespace sw2 {

using RaceTicks = std::array<bool, RaceCount>;

// A tick per race: its finish count is not 0.
RaceTicks FinishedRaces(const Slot& slot);

// Stores `ticks`: a race ticked now whose count is 0 gets 1, a race unticked gets 0, a race
// whose tick did not change keeps its count.
void SetFinishedRaces(Slot& slot, const RaceTicks& ticks);

// Ticks for races 1 to `lastRaceNumber` (race numbers count from 1; 0 or less ticks none,
// 40 or more ticks all) and no others.
RaceTicks RacesFinishedThrough(std::int32_t lastRaceNumber);

// The group (1..10) of a race index, and whether the race is its group's mission.
constexpr std::int32_t RaceGroup(std::int32_t raceIndex) { return raceIndex / RacesPerGroup + 1; }

}  // namespace sw2
