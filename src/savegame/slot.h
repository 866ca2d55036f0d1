#pragma once
// One saved game: the 808 bytes of a slot record as a value, with typed access to every field
// the editor or the game uses. A Slot owns its bytes; setters change only the bytes of their
// field, so every byte nobody sets passes through unchanged. Reading and writing the savegame
// file is savegame_store.h's job, not this one's.
//
// Fields the editor shows by their first byte only (current car, current race, the six
// levels) are held and written as whole int32 values; FirstByte() gives what the editor shows.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "savegame/slot_record.h"

namespace sw2 {

// The six upgrade fields, in record order.
enum class Level { kArmor, kPower, kOffense, kArmorMax, kPowerMax, kOffenseMax };
inline constexpr Level kAllLevels[] = {Level::kArmor,    Level::kPower,    Level::kOffense,
                                       Level::kArmorMax, Level::kPowerMax, Level::kOffenseMax};
std::int32_t LevelOffset(Level level);

class Slot {
 public:
  using Bytes = std::array<std::uint8_t, SlotRecordSize>;

  // A record of 808 zero bytes.
  Slot() = default;
  // The first 808 bytes of `record`, which must hold at least that many.
  explicit Slot(std::span<const std::uint8_t> record);

  const Bytes& bytes() const { return bytes_; }
  friend bool operator==(const Slot&, const Slot&) = default;

  // ---- raw access, by offset within the record ----
  std::uint8_t Byte(std::int32_t offset) const;
  void SetByte(std::int32_t offset, std::uint8_t value);
  std::int32_t Int32(std::int32_t offset) const;  // little-endian two's complement
  void SetInt32(std::int32_t offset, std::int32_t value);
  // The lowest byte of the int32 at `offset`: what the editor shows of a first-byte field.
  std::uint8_t FirstByte(std::int32_t offset) const { return Byte(offset); }
  // Up to `width` bytes from `offset`, stopping at a 0 byte; byte b becomes the character b.
  std::u16string Text(std::int32_t offset, std::int32_t width) const;

  // ---- the game's fields ----
  // Bytes 0-3 hold 78 56 34 12; the game refuses to load any other record.
  bool HasGameMark() const;
  std::u16string PlayerName() const;  // up to 11 characters
  // Exactly 11 bytes: the low 8 bits of each character, then 0 bytes. A longer name is cut.
  void SetPlayerName(std::u16string_view name);
  std::u16string SavedDate() const;  // up to 10 characters, as the game wrote it
  std::u16string SavedTime() const;  // up to 8 characters
  std::u16string CarFileName() const;

  // The finish count of race index 0..39 (non-zero: finished, the race menu ticks it).
  std::int32_t RaceFinished(std::int32_t raceIndex) const;
  void SetRaceFinished(std::int32_t raceIndex, std::int32_t count);

  std::int32_t Money() const { return Int32(sw2::Money); }
  void SetMoney(std::int32_t value) { SetInt32(sw2::Money, value); }
  std::int32_t Difficulty() const { return Int32(sw2::Difficulty); }
  void SetDifficulty(std::int32_t value) { SetInt32(sw2::Difficulty, value); }
  std::int32_t GameCompleted() const { return Int32(sw2::GameCompleted); }
  void SetGameCompleted(bool completed) { SetInt32(sw2::GameCompleted, completed ? 1 : 0); }

  // The stored count, which may lie outside 0..60.
  std::int32_t BoughtCarCount() const { return Int32(sw2::BoughtCarCount); }
  // Entry k (0..59) of the bought-car table, listed or not.
  std::int32_t BoughtCar(std::int32_t k) const;
  // The listed entries: the first min(count, 60), none for a count of 0 or below.
  std::vector<std::int32_t> ListedBoughtCars() const;
  // Stores the count and entries 0..size-1; entries from the new count on keep their bytes.
  // More than 60 cars do not fit the record: that raises std::length_error and changes nothing.
  void SetBoughtCars(std::span<const std::int32_t> cars);

  std::int32_t CurrentCar() const { return Int32(sw2::CurrentCar); }
  void SetCurrentCar(std::int32_t car) { SetInt32(sw2::CurrentCar, car); }
  // The race index (race number - 1).
  std::int32_t CurrentRace() const { return Int32(sw2::CurrentRace); }
  void SetCurrentRace(std::int32_t raceIndex) { SetInt32(sw2::CurrentRace, raceIndex); }

  // On when any of its four bytes is non-zero.
  bool MissionEnabled() const;
  // On stores 1 in the lowest byte and keeps the other three; off clears all four, so that an
  // unticked box reads back as off whatever the game left in the upper bytes.
  void SetMissionEnabled(bool on);

  std::int32_t LevelValue(Level level) const { return Int32(LevelOffset(level)); }
  void SetLevel(Level level, std::int32_t value) { SetInt32(LevelOffset(level), value); }

 private:
  Bytes bytes_{};
};

}  // namespace sw2
