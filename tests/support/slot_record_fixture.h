#pragma once
// Slot records and savegames made for tests, the same for the editor's and the windows' tests.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "savegame/slot.h"
#include "savegame/slot_record.h"
#include "support/test_files.h"
#include "util/utils.h"

namespace sw2::test {

// One slot record in which every byte comes from a pattern of `seed` and its offset, so that a
// byte taken from another slot or another offset shows in a whole-file compare. Over the
// pattern lie fields that load and patch cleanly: the game's mark, `name` (UTF-8, stored a byte
// per letter as the game keeps it) as PlayerName, money 1000 * seed, difficulty seed % 3, the
// low bytes of car and race (seed) and the upgrade levels (10 + seed + i), and `boughtCars` as
// the first bought-car entries with their count. The upper bytes of the byte-read fields and
// everything unnamed keep the pattern.
inline Bytes SlotRecordFixture(int seed, const std::string& name,
                               const std::vector<std::int32_t>& boughtCars = {52, 0, 10}) {
  Bytes record(SlotRecordSize);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(seed * 41 + i * 7 + (i >> 8) + 1);
  const auto put32 = [&](std::int32_t offset, std::int32_t value) {
    for (int b = 0; b < 4; ++b)
      record[static_cast<std::size_t>(offset + b)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * b));
  };
  const std::u16string letters = FromUtf8(name);
  for (std::size_t i = 0; i < std::size_t{PlayerNameLength}; ++i)
    record[PlayerName + i] = i < letters.size() ? static_cast<std::uint8_t>(letters[i] & 0xFF) : 0;
  put32(GameMark, static_cast<std::int32_t>(GameMarkValue));
  put32(Money, 1000 * seed);
  put32(Difficulty, seed % 3);
  put32(BoughtCarCount, static_cast<std::int32_t>(boughtCars.size()));
  for (std::size_t i = 0; i < boughtCars.size(); ++i) put32(BoughtCars + 4 * static_cast<std::int32_t>(i), boughtCars[i]);
  record[CurrentCar] = static_cast<std::uint8_t>(seed);
  record[CurrentRace] = static_cast<std::uint8_t>(seed);
  const std::int32_t upgrades[] = {Armor, Power, Offense, ArmorMax, PowerMax, OffenseMax};
  for (int i = 0; i < 6; ++i) record[static_cast<std::size_t>(upgrades[i])] = static_cast<std::uint8_t>(10 + seed + i);
  return record;
}

inline Bytes JoinBytes(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// The record of 1-based slot `slotNumber` in `savegame`.
inline Bytes RecordOf(const Bytes& savegame, int slotNumber) {
  const auto at = savegame.begin() + static_cast<std::ptrdiff_t>((slotNumber - 1) * SlotRecordSize);
  return Bytes(at, at + SlotRecordSize);
}

// The players of the numbered fixture records: record n belongs to kPlayerNames[n - 1].
inline constexpr const char* kPlayerNames[] = {"Alice", "Bob", "Carol", "Dave", "Eve"};

// Fixture record `n` (1 to 5) of its player; record 5 is the one that arrives from outside in
// the tests that need one (an exchange file, the game's own save).
inline Bytes PlayerRecord(int n) { return SlotRecordFixture(n, kPlayerNames[n - 1]); }

// Record `n` as one the game skips: the first byte of its game mark changed.
inline Bytes UnmarkedRecord(int n) {
  Bytes record = PlayerRecord(n);
  record[0] ^= 0xFF;
  return record;
}

// A savegame of the player records 1 to `count`.
inline Bytes PlayerSavegame(int count) {
  Bytes savegame;
  for (int n = 1; n <= count; ++n) {
    const Bytes record = PlayerRecord(n);
    savegame.insert(savegame.end(), record.begin(), record.end());
  }
  return savegame;
}

// Slot `slotNumber` (1-based) of `savegame`.
inline Slot SlotOf(const Bytes& savegame, int slotNumber) {
  const Bytes record = RecordOf(savegame, slotNumber);
  return Slot{std::span<const std::uint8_t>(record)};
}

}  // namespace sw2::test
