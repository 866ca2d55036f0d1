/*
 * Builds a small savegame in memory from a fixed table of saves. Each table row becomes one slot
 * through the slot's own setters, with texts written byte by byte. One slot then loses its mark,
 * and the file is the slots' bytes joined in table order, with nothing between them.
 */
#include "savegame/demo_savegame.h"

#include <string_view>

#include "savegame/slot_record.h"

namespace sw2 {
namespace {

// The table fills this by position, so changing the order of the fields changes what each row
// means. The last field has a default, so a row may leave it out.
struct DemoSave {
  std::string_view playerName;  // at most PlayerNameLength characters
  std::string_view savedDate;   // dd/mm/yyyy
  std::string_view savedTime;   // hh:nn:ss
  std::int32_t money;
  std::int32_t difficulty;
  std::vector<std::int32_t> boughtCars;
  std::int32_t currentCar;   // one of boughtCars
  std::int32_t currentRace;  // race index; every race before it is finished
  std::int32_t armor, power, offense;
  std::int32_t armorMax, powerMax, offenseMax;
  bool gameCompleted = false;
};

// Writes just the characters, with no terminator and no check of the field's size: the text must
// fit its field, and the bytes after it stay as they were.
void PutText(Slot& slot, std::int32_t offset, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    slot.SetByte(offset + static_cast<std::int32_t>(i), static_cast<std::uint8_t>(text[i]));
}

Slot MakeSlot(const DemoSave& save) {
  Slot slot;
  slot.SetInt32(GameMark, static_cast<std::int32_t>(GameMarkValue));
  PutText(slot, PlayerName, save.playerName);
  PutText(slot, CarFileName, "EAGLE3.TXT");
  PutText(slot, SavedDate, save.savedDate);
  PutText(slot, SavedTime, save.savedTime);
  // A current race of 2 marks races 0 and 1 as finished; a completed game marks all of them,
  // whatever its current race.
  for (std::int32_t race = 0; race < RaceCount; ++race)
    slot.SetRaceFinished(race, save.gameCompleted || race < save.currentRace ? 1 : 0);
  slot.SetMoney(save.money);
  slot.SetDifficulty(save.difficulty);
  slot.SetGameCompleted(save.gameCompleted);
  slot.SetBoughtCars(save.boughtCars);
  slot.SetCurrentCar(save.currentCar);
  slot.SetCurrentRace(save.currentRace);
  if (IsMissionRace(save.currentRace)) slot.SetMissionEnabled(true);
  slot.SetLevel(Level::kArmor, save.armor);
  slot.SetLevel(Level::kPower, save.power);
  slot.SetLevel(Level::kOffense, save.offense);
  slot.SetLevel(Level::kArmorMax, save.armorMax);
  slot.SetLevel(Level::kPowerMax, save.powerMax);
  slot.SetLevel(Level::kOffenseMax, save.offenseMax);
  return slot;
}

}  // namespace

std::vector<Slot> MakeDemoSlots() {
  // The first row reads: money 12500, difficulty 0, cars 0 and 4 bought, car 4 in use, race 2,
  // then armor 3, power 2 and offense 1, each with a maximum of 10. Row order matters, because the
  // record that loses its mark is picked by its index, 5.
  const DemoSave saves[] = {
      {"Rusty Nail", "14/03/1999", "21:47:05", 12500, 0, {0, 4}, 4, 2, 3, 2, 1, 10, 10, 10},
      {"Vera Skid", "15/03/1999", "08:03:41", 48200, 1, {0, 7, 13, 21}, 21, 7, 12, 9, 14, 20, 20, 20},
      {"Rusty Nail", "15/03/1999", "19:02:33", 19800, 0, {0, 4, 9}, 9, 3, 4, 3, 2, 10, 10, 10},
      {"Dex Tarmac", "16/03/1999", "22:10:47", 131000, 2, {0, 11, 18, 26, 33, 41}, 41, 38, 26, 30, 22, 30, 30, 30},
      {"Vera Skid", "17/03/1999", "20:15:09", 51750, 1, {0, 7, 13, 21, 30}, 30, 11, 14, 10, 15, 20, 20, 20},
      {"Odd Record", "18/03/1999", "10:30:00", 500, 1, {0}, 0, 0, 0, 0, 0, 5, 5, 5},
      {"Dex Tarmac", "18/03/1999", "23:59:12", 150000, 2, {0, 11, 18, 26, 33, 41, 52}, 52, 39, 30, 30, 30, 30, 30, 30,
       true},
  };
  std::vector<Slot> slots;
  for (const DemoSave& save : saves) slots.push_back(MakeSlot(save));
  // A record the game would not load: everything but its mark is a player's save.
  slots[5].SetInt32(GameMark, 0);
  return slots;
}

std::vector<std::uint8_t> MakeDemoSavegame() {
  std::vector<std::uint8_t> file;
  for (const Slot& slot : MakeDemoSlots()) file.insert(file.end(), slot.bytes().begin(), slot.bytes().end());
  return file;
}

}  // namespace sw2
