/*
 * Checks a slot's typed accessors and setters against raw bytes. Test records hold a seeded byte
 * pattern, into which single fields are then written at their offsets. The patch and rename tests
 * run two writers over equal starting bytes, the per-field writes of SavegameFields as the
 * reference and the Slot setters as the subject, and compare the whole result. The remaining tests
 * cover how fields are read, which bytes an edit must leave alone, and what is refused or cut for
 * not fitting.
 */
#include "savegame/slot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "savegame/field_access.h"
#include "support/test_files.h"
#include "util/vbs.h"

namespace sw2 {
namespace {

using test::Bytes;

// A record whose every byte differs from its neighbours, so a write that strays shows.
Bytes PatternedRecord(int seed) {
  Bytes record(SlotRecordSize);
  // The remainder is 0 to 250, so adding 1 keeps zero out of the pattern and a stray cleared byte
  // shows as well. With seed 1, byte 0 is 31 + 1 = 32 and byte 1 is 39.
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>((i * 7 + seed * 31) % 251 + 1);
  return record;
}

// Stores the value little-endian, lowest byte first, at an offset counted from the start of one
// record. The cast to unsigned makes the shifts plain bit moves for negative values, so -1 becomes
// four 0xFF bytes.
void PutInt32(Bytes& record, std::int32_t offset, std::int32_t value) {
  for (int i = 0; i < 4; ++i) record[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

TEST(Slot, TypedAccessorsReadTheGamesFields) {
  Bytes record = PatternedRecord(1);
  PutInt32(record, GameMark, 0x12345678);
  // The explicit length 7 keeps the embedded 0 and the letters behind it. Reading the name back
  // must stop at that 0 and give "Max".
  const std::string name("Max\0Zed", 7);
  std::copy(name.begin(), name.end(), record.begin() + PlayerName);
  PutInt32(record, Money, -1);
  PutInt32(record, CurrentCar, 308);
  // Races count from 0 and 39 is the last one, four bytes each; index 40 is refused in a later
  // test.
  PutInt32(record, RacesFinished + 4 * 39, 3);
  PutInt32(record, BoughtCarCount, 75);
  PutInt32(record, MissionEnabled, 0x100);
  PutInt32(record, GameCompleted, 1);
  const Slot slot(record);
  EXPECT_TRUE(slot.HasGameMark());
  EXPECT_EQ(slot.PlayerName(), u"Max");
  EXPECT_EQ(slot.Money(), -1);
  EXPECT_EQ(slot.CurrentCar(), 308);
  // 308 is 0x134, so its lowest byte is 0x34, which is 52.
  EXPECT_EQ(slot.FirstByte(CurrentCar), 52);
  EXPECT_EQ(slot.RaceFinished(39), 3);
  EXPECT_EQ(slot.BoughtCarCount(), 75);
  EXPECT_EQ(slot.ListedBoughtCars().size(), 60u);  // the table has room for 60
  EXPECT_TRUE(slot.MissionEnabled());             // an upper byte alone says on
  EXPECT_EQ(slot.GameCompleted(), 1);

  // One bit away from the expected mark is enough to fail the check.
  PutInt32(record, GameMark, 0x12345679);
  // A negative count must give an empty list rather than be used as a size.
  PutInt32(record, BoughtCarCount, -2);
  const Slot other(record);
  EXPECT_FALSE(other.HasGameMark());
  EXPECT_TRUE(other.ListedBoughtCars().empty());
}

// What the editor writes when it patches a slot.
struct PatchValues {
  std::int32_t difficulty;
  std::int32_t money;
  std::int32_t car;
  std::vector<std::int32_t> boughtCars;
  std::int32_t race;
  bool mission;
  // Position i here must match position i of the arrays in both patch functions.
  std::int32_t levels[6];  // armor, armor max, power, power max, offense, offense max
};

// The field writes as the editor has always made them, one field after another.
void PatchByFieldWrites(Bytes& savegame, std::int32_t slot, const PatchValues& v) {
  using F = SavegameFields;
  // Slot numbers count from 1 here, while field offsets count from 0 within the slot's record.
  F::WriteInt32(savegame, slot, Difficulty, v.difficulty);
  F::WriteInt32(savegame, slot, Money, v.money);
  F::WriteInt32(savegame, slot, CurrentCar, v.car);
  F::WriteInt32(savegame, slot, BoughtCarCount, static_cast<std::int32_t>(v.boughtCars.size()));
  // Entries from the new count onwards are not touched, so older car numbers stay in the table
  // behind it.
  for (std::size_t i = 0; i < v.boughtCars.size(); ++i)
    F::WriteInt32(savegame, slot, BoughtCars + 4 * static_cast<std::int32_t>(i), v.boughtCars[i]);
  F::WriteInt32(savegame, slot, CurrentRace, v.race);
  // An untick clears the whole field, so that it reads back as off.
  if (v.mission) {
    F::WriteBool(savegame, slot, MissionEnabled, true);
  } else {
    F::WriteInt32(savegame, slot, MissionEnabled, 0);
  }
  const std::int32_t offsets[] = {Armor, ArmorMax, Power, PowerMax, Offense, OffenseMax};
  for (int i = 0; i < 6; ++i) F::WriteInt32(savegame, slot, offsets[i], v.levels[i]);
}

// Sets the same fields from the same values as PatchByFieldWrites; SetBoughtCars covers both the
// count and the entries. A field added to one function must be added to the other, or the byte
// comparison fails.
void PatchBySlot(Slot& slot, const PatchValues& v) {
  slot.SetDifficulty(v.difficulty);
  slot.SetMoney(v.money);
  slot.SetCurrentCar(v.car);
  slot.SetBoughtCars(v.boughtCars);
  slot.SetCurrentRace(v.race);
  slot.SetMissionEnabled(v.mission);
  const Level order[] = {Level::kArmor, Level::kArmorMax, Level::kPower, Level::kPowerMax, Level::kOffense, Level::kOffenseMax};
  for (int i = 0; i < 6; ++i) slot.SetLevel(order[i], v.levels[i]);
}

TEST(Slot, PatchGivesTheSameBytesAsTheFieldWrites) {
  struct Fixture {
    const char* what;
    // Runs before the savegame is copied, so both writers start from the same prepared bytes.
    std::function<void(Bytes&)> prepare;  // on the record of slot 2
    PatchValues values;
  };
  // Several values need more than the lowest byte: 65536 is 0x10000 and 2130706432 is 0x7F000000,
  // so a writer that dropped upper bytes would differ. The levels go below 0 and above 255 for the
  // same reason.
  const Fixture fixtures[] = {
      {"plain values", [](Bytes&) {}, {1, 65536, 52, {0, 4, 9}, 7, true, {30, 30, 30, 30, 30, 30}}},
      {"fewer cars than stored keep the entries behind the new count",
       [](Bytes& r) { PutInt32(r, BoughtCarCount, 10); }, {2, 2130706432, 0, {1, 2, 3}, 0, false, {0, 1, 2, 3, 4, 5}}},
      {"a full table of 60", [](Bytes&) {}, {0, -1, 308, std::vector<std::int32_t>(60, 52), 39, true, {255, 0, 200, 99, 100, 1}}},
      {"no cars at all", [](Bytes& r) { PutInt32(r, BoughtCarCount, -4); }, {9, 0, 12, {}, 3, false, {-1, -2, -3, 256, 1000, 0}}},
      {"mission stored in an upper byte, ticked", [](Bytes& r) { PutInt32(r, MissionEnabled, 0x100); },
       {1, 5, 5, {5}, 11, true, {1, 1, 1, 1, 1, 1}}},
      {"mission stored in an upper byte, unticked", [](Bytes& r) { PutInt32(r, MissionEnabled, 0x01000000); },
       {1, 5, 5, {5}, 11, false, {1, 1, 1, 1, 1, 1}}},
  };
  for (const Fixture& f : fixtures) {
    Bytes savegame;
    // Slot 2 lies between two other records, so a write that runs over either end of it changes a
    // neighbour and shows.
    for (int n = 1; n <= 3; ++n) {
      Bytes record = PatternedRecord(n);
      if (n == 2) f.prepare(record);
      savegame.insert(savegame.end(), record.begin(), record.end());
    }
    Bytes viaFields = savegame;
    PatchByFieldWrites(viaFields, 2, f.values);

    // Slot 2 counted from 1 starts one record length into the savegame.
    Slot slot{std::span(savegame).subspan(SlotRecordSize, SlotRecordSize)};
    PatchBySlot(slot, f.values);
    Bytes viaSlot = savegame;
    std::copy(slot.bytes().begin(), slot.bytes().end(), viaSlot.begin() + SlotRecordSize);
    EXPECT_EQ(viaSlot, viaFields) << f.what;
  }
}

TEST(Slot, RenameGivesTheSameBytesAsTheFieldWrites) {
  // The names are shorter than the field, exactly 11 characters, and outside ASCII. Just the low
  // byte of each character is stored, so U+0141 becomes 0x41 and U+00E9 becomes 0xE9.
  for (const std::u16string& name : {std::u16string(u"Max"), std::u16string(u"ElevenChars"), std::u16string(u"\u0141\u00e9")}) {
    Bytes viaFields = PatternedRecord(4);
    const std::u16string padded = PadRight(name, u'\0', PlayerNameLength);
    // With i starting at 1, the first character lands at byte 4 of the record. The padding zeros
    // are written too, so nothing of a longer old name remains.
    for (std::int32_t i = 1; i <= PlayerNameLength; ++i)
      SavegameFields::WriteByte(viaFields, 1, 3 + i, static_cast<std::uint8_t>(padded[static_cast<std::size_t>(i - 1)] & 0xFF));
    Slot slot(PatternedRecord(4));
    slot.SetPlayerName(name);
    EXPECT_EQ(Bytes(slot.bytes().begin(), slot.bytes().end()), viaFields);
  }
}

// Bytes the editor never writes stay as they were through every setter it uses.
TEST(Slot, RangesNobodyWritesPassThroughEveryEdit) {
  const Bytes original = PatternedRecord(5);
  Slot slot(original);
  PatchBySlot(slot, {2, 7, 3, {1, 2}, 5, false, {9, 9, 9, 9, 9, 9}});
  slot.SetPlayerName(u"Zed");
  struct Range { int first; int last; };
  // Both ends are inclusive. The gap from 4 to 14 is the 11-byte name, and the other gaps are left
  // out because the patch writes there.
  const Range untouched[] = {{0, 3}, {15, 49}, {50, 115}, {116, 515}, {524, 527}, {540, 771}};
  for (const Range& r : untouched) {
    for (int i = r.first; i <= r.last; ++i) {
      EXPECT_EQ(slot.Byte(i), original[static_cast<std::size_t>(i)]) << "byte " << i;
    }
  }

  // Starts again from the original bytes, since these two setters are not part of the patch and
  // are checked over the whole record.
  Slot progress(original);
  progress.SetRaceFinished(0, 1);
  progress.SetGameCompleted(true);
  for (int i = 0; i < SlotRecordSize; ++i) {
    // Each of the two fields owns four bytes; race 0 is the first entry of its table.
    const bool owned = (i >= RacesFinished && i < RacesFinished + 4) || (i >= GameCompleted && i < GameCompleted + 4);
    if (!owned) {
      EXPECT_EQ(progress.Byte(i), original[static_cast<std::size_t>(i)]) << "byte " << i;
    }
  }
  EXPECT_EQ(progress.RaceFinished(0), 1);
  EXPECT_EQ(progress.GameCompleted(), 1);
}

TEST(Slot, RefusesWhatDoesNotFitTheRecord) {
  Slot slot(PatternedRecord(6));
  // Kept to show that a refused setter leaves the record as it was, with no partial write.
  const Slot before = slot;
  // One more than the 60 entries the table can hold.
  const std::vector<std::int32_t> tooMany(61, 1);
  EXPECT_THROW(slot.SetBoughtCars(tooMany), std::length_error);
  EXPECT_THROW(slot.SetRaceFinished(40, 1), std::out_of_range);
  EXPECT_THROW(slot.BoughtCar(60), std::out_of_range);
  EXPECT_THROW(Slot(Bytes(807)), std::length_error);
  EXPECT_EQ(slot, before);
  // Comes after the comparison with the earlier copy because this call succeeds and changes the
  // slot. The name then fills its field, so reading must stop at the field's end instead of
  // looking for a 0.
  slot.SetPlayerName(u"TwelveCharsX");  // cut at 11, no terminating 0
  EXPECT_EQ(slot.PlayerName(), u"TwelveChars");
}

}  // namespace
}  // namespace sw2
