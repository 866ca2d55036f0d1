/*
 * Gives typed reads and writes over the 808 bytes of one record. Field access ends in Byte and
 * SetByte, whose bounds check throws std::out_of_range, and numbers go through Int32 and SetInt32,
 * which fix the byte order whatever the host's. Table accessors check their index themselves,
 * because the byte check only guards the record's end and an index past a table could reach
 * another field.
 */
#include "savegame/slot.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace sw2 {

std::int32_t LevelOffset(Level level) {
  switch (level) {
    case Level::kArmor: return Armor;
    case Level::kPower: return Power;
    case Level::kOffense: return Offense;
    case Level::kArmorMax: return ArmorMax;
    case Level::kPowerMax: return PowerMax;
    case Level::kOffenseMax: return OffenseMax;
  }
  // Reached only with a value that is none of the enumerators.
  return Armor;
}

Slot::Slot(std::span<const std::uint8_t> record) {
  if (record.size() < bytes_.size()) throw std::length_error("a slot record is 808 bytes");
  std::copy_n(record.begin(), bytes_.size(), bytes_.begin());
}

// A negative offset turns into a huge size_t in the cast, so at() rejects it too.
std::uint8_t Slot::Byte(std::int32_t offset) const { return bytes_.at(static_cast<std::size_t>(offset)); }

void Slot::SetByte(std::int32_t offset, std::uint8_t value) { bytes_.at(static_cast<std::size_t>(offset)) = value; }

std::int32_t Slot::Int32(std::int32_t offset) const {
  std::uint32_t value = 0;
  // Starts at the highest byte: 78 56 34 12 builds 0x12, 0x1234, 0x123456, then 0x12345678.
  for (int i = 3; i >= 0; --i) value = (value << 8) | Byte(offset + i);
  return static_cast<std::int32_t>(value);
}

void Slot::SetInt32(std::int32_t offset, std::int32_t value) {
  // Shifting the unsigned form keeps negative values exact: -2 is stored as FE FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) SetByte(offset + i, static_cast<std::uint8_t>(bits >> (8 * i)));
}

std::u16string Slot::Text(std::int32_t offset, std::int32_t width) const {
  std::u16string text;
  for (std::int32_t i = 0; i < width; ++i) {
    const std::uint8_t b = Byte(offset + i);
    // A text that fills its field has no 0 byte; the width ends it then.
    if (b == 0) break;
    text += static_cast<char16_t>(b);
  }
  return text;
}

bool Slot::HasGameMark() const { return static_cast<std::uint32_t>(Int32(GameMark)) == GameMarkValue; }

// Inside the class the plain name finds this method, so the offset constant needs sw2::.
std::u16string Slot::PlayerName() const { return Text(sw2::PlayerName, PlayerNameLength); }

void Slot::SetPlayerName(std::u16string_view name) {
  for (std::int32_t i = 0; i < PlayerNameLength; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // Zeros overwrite the rest of a longer old name. The mask would turn U+0141 into 0x41, so
    // callers encode the name first.
    SetByte(sw2::PlayerName + i, index < name.size() ? static_cast<std::uint8_t>(name[index] & 0xFF) : 0);
  }
}

std::u16string Slot::SavedDate() const { return Text(sw2::SavedDate, SavedDateLength); }

std::u16string Slot::SavedTime() const { return Text(sw2::SavedTime, SavedTimeLength); }

std::u16string Slot::CarFileName() const { return Text(sw2::CarFileName, CarFileNameLength); }

std::int32_t Slot::RaceFinished(std::int32_t raceIndex) const {
  if (raceIndex < 0 || raceIndex >= RaceCount) throw std::out_of_range("race index");
  return Int32(RacesFinished + 4 * raceIndex);
}

void Slot::SetRaceFinished(std::int32_t raceIndex, std::int32_t count) {
  if (raceIndex < 0 || raceIndex >= RaceCount) throw std::out_of_range("race index");
  SetInt32(RacesFinished + 4 * raceIndex, count);
}

std::int32_t Slot::BoughtCar(std::int32_t k) const {
  if (k < 0 || k >= BoughtCarCapacity) throw std::out_of_range("bought-car entry");
  return Int32(BoughtCars + 4 * k);
}

std::vector<std::int32_t> Slot::ListedBoughtCars() const {
  std::vector<std::int32_t> cars;
  // A stored count of 75 gives 60, and -1 never enters the loop.
  const std::int32_t listed = std::min(BoughtCarCount(), BoughtCarCapacity);
  for (std::int32_t k = 0; k < listed; ++k) cars.push_back(BoughtCar(k));
  return cars;
}

void Slot::SetBoughtCars(std::span<const std::int32_t> cars) {
  // Checked before the first write, so a refused list leaves the old count and entries.
  if (cars.size() > static_cast<std::size_t>(BoughtCarCapacity)) throw std::length_error("more than 60 bought cars");
  SetInt32(sw2::BoughtCarCount, static_cast<std::int32_t>(cars.size()));
  for (std::size_t k = 0; k < cars.size(); ++k) SetInt32(BoughtCars + 4 * static_cast<std::int32_t>(k), cars[k]);
}

bool Slot::MissionEnabled() const { return Int32(sw2::MissionEnabled) != 0; }

void Slot::SetMissionEnabled(bool on) {
  if (on) {
    // A field holding 0x00000200 becomes 0x00000201.
    SetByte(sw2::MissionEnabled, 1);
  } else {
    SetInt32(sw2::MissionEnabled, 0);
  }
}

}  // namespace sw2
