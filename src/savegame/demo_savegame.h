#pragma once
// A savegame with invented content, for trying the editor without the game's own files
// (tools/make_demo_game writes it into a stand-in game folder).
#include <cstdint>
#include <vector>

namespace sw2 {

// Three whole slot records, each holding a player name, saved date and time, money,
// difficulty, bought cars, current car and race (MissionEnabled set exactly when the race is
// a mission: race index 3, 7, 11, ...) and upgrade levels within their maxima; every byte the
// record layout does not name is 0.
std::vector<std::uint8_t> MakeDemoSavegame();

}  // namespace sw2
