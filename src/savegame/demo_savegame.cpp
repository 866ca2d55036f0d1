#include "savegame/demo_savegame.h"

#include <string_view>

#include "savegame/slot_record.h"

namespace sw2 {
namespace {

struct DemoSlot {
  std::string_view playerName;  // at most PlayerNameLength characters
  std::string_view savedDate;   // dd/mm/yyyy
  std::string_view savedTime;   // hh:nn:ss
  std::int32_t money;
  std::int32_t difficulty;
  std::vector<std::int32_t> boughtCars;
  std::int32_t currentCar;   // one of boughtCars
  std::int32_t currentRace;  // race number - 1
  std::int32_t armor, power, offense;
  std::int32_t armorMax, powerMax, offenseMax;
};

void PutInt32(std::vector<std::uint8_t>& file, std::size_t record, std::int32_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    file[record + static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}

void PutText(std::vector<std::uint8_t>& file, std::size_t record, std::int32_t offset, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    file[record + static_cast<std::size_t>(offset) + i] = static_cast<std::uint8_t>(text[i]);
  }
}

bool IsMission(std::int32_t race) { return race % 4 == 3; }

}  // namespace

std::vector<std::uint8_t> MakeDemoSavegame() {
  const DemoSlot slots[] = {
      {"Rusty Nail", "14/03/1999", "21:47:05", 12500, 0, {0, 4, 9}, 4, 2, 3, 2, 1, 10, 10, 10},
      {"Vera Skid", "02/11/1999", "08:03:41", 48200, 1, {0, 7, 13, 21, 30}, 21, 7, 12, 9, 14, 20, 20, 20},
      {"Dex Tarmac", "27/06/2000", "23:59:12", 150000, 2, {0, 11, 18, 26, 33, 41, 52}, 52, 20, 26, 30, 22, 30, 30, 30},
  };
  std::vector<std::uint8_t> file(std::size(slots) * SlotRecordSize, 0);
  std::size_t record = 0;
  for (const DemoSlot& slot : slots) {
    PutText(file, record, PlayerName, slot.playerName);
    PutText(file, record, SavedDate, slot.savedDate);
    PutText(file, record, SavedTime, slot.savedTime);
    PutInt32(file, record, Money, slot.money);
    PutInt32(file, record, Difficulty, slot.difficulty);
    PutInt32(file, record, BoughtCarCount, static_cast<std::int32_t>(slot.boughtCars.size()));
    for (std::size_t i = 0; i < slot.boughtCars.size(); ++i) {
      PutInt32(file, record, BoughtCars + static_cast<std::int32_t>(4 * i), slot.boughtCars[i]);
    }
    PutInt32(file, record, CurrentCar, slot.currentCar);
    PutInt32(file, record, CurrentRace, slot.currentRace);
    PutInt32(file, record, MissionEnabled, IsMission(slot.currentRace) ? 1 : 0);
    PutInt32(file, record, Armor, slot.armor);
    PutInt32(file, record, Power, slot.power);
    PutInt32(file, record, Offense, slot.offense);
    PutInt32(file, record, ArmorMax, slot.armorMax);
    PutInt32(file, record, PowerMax, slot.powerMax);
    PutInt32(file, record, OffenseMax, slot.offenseMax);
    record += SlotRecordSize;
  }
  return file;
}

}  // namespace sw2
