#pragma once
// A savegame with invented players, written the way the game writes its own, for trying the
// editor without the game's files (tools/make_demo_game) and as the tests' fixture.
#include <cstdint>
#include <vector>

#include "savegame/slot.h"

namespace sw2 {

// The records of the demo savegame, oldest save first, as the game appends them: several saves
// per player in time order, each with the game's mark, a car file name, races finished up to
// the current race (a mission race has MissionEnabled set), bought cars that include the
// current car and levels within their maxima; the newest save has completed the game. One
// record, the one before it, lacks the game's mark (a record the game skips). Bytes the game
// would not write are 0.
std::vector<Slot> MakeDemoSlots();

// MakeDemoSlots() one after the other: the file's bytes.
std::vector<std::uint8_t> MakeDemoSavegame();

}  // namespace sw2
