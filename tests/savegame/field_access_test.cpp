/*
 * Tests the static readers and writers that work on a savegame held as one run of bytes, and the
 * lookup of the savegame's path. Slots are numbered from 1, and a field lies at (slot - 1) * 808
 * plus its offset. Reads may reach past the last whole record as long as the bytes exist, while
 * writes are limited to whole records. The write tests compare the whole buffer with an expected
 * one, so that a stray change anywhere fails them.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/errors.h"
#include "savegame/field_access.h"
#include "savegame/slot_record.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using test::Bytes;
using Fields = SavegameFields;

// `slots` records and `tail` bytes after them; byte i holds i * 7 mod 251, so that any
// misplaced byte shows.
Bytes Patterned(int slots, int tail = 0) {
  Bytes bytes(static_cast<std::size_t>(slots * SlotRecordSize + tail));
  // 7 * 808 is 134 more than a multiple of 251, so the same field in neighbouring slots holds
  // different bytes. No byte exceeds 250, so the 0xFF values put in by tests stand out.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 % 251);
  return bytes;
}

void Put(Bytes& savegame, int slot, int offset, const Bytes& bytes) {
  std::copy(bytes.begin(), bytes.end(), savegame.begin() + (slot - 1) * SlotRecordSize + offset);
}

std::string ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const IoError& e) {
    return e.what();
  }
  return "no error";
}

TEST(FieldAccess, SlotOffsetsAreThirtyTwoBit) {
  EXPECT_EQ(Fields::SlotIndexToSaveGameOffset(1), 0);
  EXPECT_EQ(Fields::SlotIndexToSaveGameOffset(2), 808);
  // Slot 0 is not clamped: (0 - 1) * 808 is negative, and access at such an offset fails below
  // with I/O error 131.
  EXPECT_EQ(Fields::SlotIndexToSaveGameOffset(0), -808);
  EXPECT_EQ(SlotCount(0), 0);
  EXPECT_EQ(SlotCount(807), 0);
  EXPECT_EQ(SlotCount(808), 1);
  EXPECT_EQ(SlotCount(2 * 808 + 384), 2);
}

TEST(FieldAccess, ReadersTakeLittleEndianValuesSingleBytesAndTexts) {
  Bytes savegame = Patterned(2);
  Put(savegame, 2, Money, {0xFF, 0xFF, 0xFF, 0xFF});
  Put(savegame, 2, Difficulty, {0x00, 0x00, 0x00, 0x80});
  Put(savegame, 2, CurrentCar, {0x2C, 0x01, 0x00, 0x00});
  // The zero ends the name, so Z is not read. The date is given no closing zero and stops at its
  // length, and the byte 0xE9 becomes the single character U+00E9.
  Put(savegame, 1, PlayerName, {'M', 'a', 'x', 0, 'Z'});
  Put(savegame, 1, SavedDate, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'});
  Put(savegame, 1, SavedTime, {0xE9, '1', 0});
  EXPECT_EQ(Fields::ReadInt32(savegame, 2, Money), -1);
  EXPECT_EQ(Fields::ReadInt32(savegame, 2, Difficulty), INT32_MIN);
  EXPECT_EQ(Fields::ReadInt32(savegame, 2, CurrentCar), 300);
  // 300 is 0x012C, and its low byte 0x2C is 44.
  EXPECT_EQ(Fields::ReadByte(savegame, 2, CurrentCar), 44);
  EXPECT_EQ(Fields::ReadString(savegame, 1, PlayerName, PlayerNameLength), u"Max");
  EXPECT_EQ(Fields::ReadString(savegame, 1, SavedDate, SavedDateLength), u"ABCDEFGHIJ");
  EXPECT_EQ(Fields::ReadString(savegame, 1, SavedTime, SavedTimeLength), u"\u00e9" u"1");
  EXPECT_EQ(Fields::ReadString(savegame, 1, PlayerName, 0), u"");
  EXPECT_EQ(Fields::ReadString(savegame, 1, PlayerName, -3), u"");
}

TEST(FieldAccess, AccessOutsideTheWholeRecordsFailsWithTheFileTexts) {
  Bytes savegame = Patterned(2, 384);  // the partial third record is no slot
  const Bytes before = savegame;
  EXPECT_EQ(ErrorOf([&] { Fields::ReadInt32(savegame, 3, PlayerName); }), "no error");  // read inside the tail
  // Slot 3 starts at 1616 in 2000 bytes. OffenseMax takes the last four bytes of a record, here
  // from 1616 + 804 = 2420, past the end.
  EXPECT_EQ(ErrorOf([&] { Fields::ReadInt32(savegame, 3, OffenseMax); }), "Read beyond end of file");
  EXPECT_EQ(ErrorOf([&] { Fields::ReadByte(savegame, 0, Money); }), "I/O error 131");
  // A write never grows the file or lands in the trailing bytes of a record that is not whole.
  for (const std::int32_t slot : {3, 4, 1000})
    EXPECT_EQ(ErrorOf([&] { Fields::WriteInt32(savegame, slot, Money, 5); }), "Read beyond end of file") << slot;
  EXPECT_EQ(ErrorOf([&] { Fields::WriteInt32(savegame, 0, Money, 5); }), "I/O error 131");
  EXPECT_EQ(savegame, before);
  Fields::WriteInt32(savegame, 2, OffenseMax, -1);  // the last field of the last whole slot is fine
  EXPECT_EQ(savegame[2 * 808 - 1], 0xFF);
}

TEST(FieldAccess, WriteInt32StoresFourLittleEndianBytesAndNothingElse) {
  struct Case { std::int32_t value; Bytes bytes; };
  const Case cases[] = {{-1, {0xFF, 0xFF, 0xFF, 0xFF}}, {2130706432, {0x00, 0x00, 0x00, 0x7F}},
                        {65536, {0x00, 0x00, 0x01, 0x00}}, {52, {0x34, 0x00, 0x00, 0x00}},
                        {INT32_MIN, {0x00, 0x00, 0x00, 0x80}}};
  for (const auto& c : cases) {
    // The written slot has a record on each side and a 5-byte tail, all compared.
    Bytes savegame = Patterned(3, 5);
    Bytes expected = savegame;
    Fields::WriteInt32(savegame, 2, Money, c.value);
    std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + 808 + Money);
    EXPECT_EQ(savegame, expected) << c.value;
  }
}

TEST(FieldAccess, WriteBoolTouchesOneByte) {
  Bytes savegame = Patterned(1);
  // The 1 in the second byte must survive both writes; storing a four-byte value would clear it.
  Put(savegame, 1, MissionEnabled, {0x00, 0x01, 0x00, 0x00});
  Bytes expected = savegame;
  Fields::WriteBool(savegame, 1, MissionEnabled, true);
  expected[MissionEnabled] = 1;
  EXPECT_EQ(savegame, expected);
  Fields::WriteBool(savegame, 1, MissionEnabled, false);
  expected[MissionEnabled] = 0;
  EXPECT_EQ(savegame, expected);
}

TEST(FieldAccess, SavegameIsFoundWhateverItsLetterCaseAndEveryPathIsReported) {
  test::ScratchDir dir;
  std::vector<std::string> reported;
  SavegameFields fields(dir.path(), [&](const std::string& path) { reported.push_back(path); });
  EXPECT_EQ(fields.GetSavegamePath(), dir / "data/savedgames.ars");
  ASSERT_EQ(::mkdir((dir / "DATA").c_str(), 0755), 0);
  test::WriteFile(dir / "DATA/SAVEDGAMES.ARS", Bytes(808, 0));
  // The second call has to look at the folder again, as the path reported before the directory
  // existed no longer fits.
  EXPECT_EQ(fields.GetSavegamePath(), dir / "DATA/SAVEDGAMES.ARS");
  EXPECT_EQ(reported, (std::vector<std::string>{dir / "data/savedgames.ars", dir / "DATA/SAVEDGAMES.ARS"}));
}

}  // namespace
}  // namespace sw2
