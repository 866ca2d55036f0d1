#pragma once
// The savegame data/savedgames.ars is a headerless run of 808-byte slot records, one per
// saved game; slot number n (1-based) starts at byte (n - 1) * 808. A trailing part shorter
// than a record is no slot. An exchange file (.sw2) holds one record on its own.
// Integers are 32-bit little-endian two's complement; texts hold one byte per character.
// Bytes the editor does not name here are carried unchanged by every operation.
#include <cstdint>

namespace sw2 {

inline constexpr std::int32_t SlotRecordSize = 808;

// Field offsets within a record, with their widths.
inline constexpr std::int32_t GameMark = 0;          // int32, always 0x12345678 in a record the game loads
inline constexpr std::int32_t PlayerName = 4;        // text, 11 bytes, 0-terminated when shorter
inline constexpr std::int32_t CarFileName = 18;      // text, 32 bytes: the player car's file, informational
inline constexpr std::int32_t SavedDate = 50;        // text, 10 bytes, written by the game only
inline constexpr std::int32_t SavedTime = 82;        // text, 8 bytes, written by the game only
inline constexpr std::int32_t RacesFinished = 116;   // 100 x int32 per race index, non-zero = finished
inline constexpr std::int32_t Money = 516;           // int32
inline constexpr std::int32_t Difficulty = 520;      // int32: 0 easy, 1 normal, 2 hard
inline constexpr std::int32_t GameCompleted = 524;   // int32 flag: every group and car is open
inline constexpr std::int32_t BoughtCarCount = 528;  // int32: valid entries of BoughtCars
inline constexpr std::int32_t BoughtCars = 532;      // 60 x int32 car numbers, up to byte 771
inline constexpr std::int32_t CurrentCar = 772;      // int32, read by its low byte
inline constexpr std::int32_t CurrentRace = 776;     // int32 race number - 1, read by its low byte
inline constexpr std::int32_t MissionEnabled = 780;  // int32, non-zero is on; written by its low byte
inline constexpr std::int32_t Armor = 784;           // int32 upgrade levels, each read by its low byte
inline constexpr std::int32_t Power = 788;
inline constexpr std::int32_t Offense = 792;
inline constexpr std::int32_t ArmorMax = 796;
inline constexpr std::int32_t PowerMax = 800;
inline constexpr std::int32_t OffenseMax = 804;

inline constexpr std::int32_t PlayerNameLength = 11;
inline constexpr std::int32_t SavedDateLength = 10;
inline constexpr std::int32_t SavedTimeLength = 8;
inline constexpr std::int32_t BoughtCarCapacity = 60;
inline constexpr std::int32_t CarFileNameLength = 32;

inline constexpr std::uint32_t GameMarkValue = 0x12345678;

// The game has 40 races in 10 groups of 4: three races, then the group's mission, whose win
// opens the next group. Race index = 4 * group + position, both counted from 0.
inline constexpr std::int32_t RaceCount = 40;
inline constexpr std::int32_t RacesPerGroup = 4;
inline constexpr std::int32_t RaceGroupCount = RaceCount / RacesPerGroup;
constexpr bool IsMissionRace(std::int32_t raceIndex) { return raceIndex % RacesPerGroup == RacesPerGroup - 1; }

static_assert(RacesFinished + 4 * 100 == Money, "the race table ends where the money begins");
static_assert(BoughtCars + 4 * BoughtCarCapacity == CurrentCar, "bought cars end where the car begins");
static_assert(OffenseMax + 4 == SlotRecordSize, "the last field ends the record");

// Whole records in a savegame of `fileSize` bytes.
constexpr std::int64_t SlotCount(std::int64_t fileSize) { return fileSize / SlotRecordSize; }

// The savegame below the game folder, '/'-separated; letter case is matched on lookup.
inline constexpr const char* SavegameRelativePath = "data/savedgames.ars";

}  // namespace sw2
