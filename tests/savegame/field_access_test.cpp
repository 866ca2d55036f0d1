#include <sys/stat.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/errors.h"
#include "savegame/field_access.h"
#include "savegame/slot_record.h"
#include "support/error_text.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using test::Bytes;

// A game folder with a savegame of `slots` records (byte i of the file holds i * 7 mod 251,
// so that any misplaced byte shows) and `tail` bytes after them.
class FieldAccessTest : public ::testing::Test {
 protected:
  void MakeSavegame(int slots, int tail = 0) {
    ::mkdir((dir_ / "data").c_str(), 0755);
    original_.resize(static_cast<std::size_t>(slots * SlotRecordSize + tail));
    for (std::size_t i = 0; i < original_.size(); ++i) original_[i] = static_cast<std::uint8_t>(i * 7 % 251);
    test::WriteFile(SavePath(), original_);
  }
  void Put(int slot, int offset, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), original_.begin() + (slot - 1) * SlotRecordSize + offset);
    test::WriteFile(SavePath(), original_);
  }
  std::string SavePath() const { return dir_ / "data/savedgames.ars"; }
  Bytes Saved() const { return test::ReadFile(SavePath()); }
  FileHandle Open() const { return FileHandle::OpenExisting(SavePath()); }

  test::ScratchDir dir_;
  Bytes original_;
  std::vector<std::string> reported_;
  SavegameFields fields_{dir_.path(), [this](const std::string& path) { reported_.push_back(path); }};
};

TEST_F(FieldAccessTest, SlotOffsetsAreThirtyTwoBit) {
  EXPECT_EQ(SavegameFields::SlotIndexToSaveGameOffset(1), 0);
  EXPECT_EQ(SavegameFields::SlotIndexToSaveGameOffset(2), 808);
  EXPECT_EQ(SavegameFields::SlotIndexToSaveGameOffset(0), -808);
  EXPECT_EQ(SlotCount(0), 0);
  EXPECT_EQ(SlotCount(807), 0);
  EXPECT_EQ(SlotCount(808), 1);
  EXPECT_EQ(SlotCount(2 * 808 + 384), 2);
}

TEST_F(FieldAccessTest, ReadersTakeLittleEndianValuesAndSingleBytes) {
  MakeSavegame(2);
  Put(2, Money, {0xFF, 0xFF, 0xFF, 0xFF});
  Put(2, Difficulty, {0x00, 0x00, 0x00, 0x80});
  Put(2, CurrentCar, {0x2C, 0x01, 0x00, 0x00});
  FileHandle file = Open();
  EXPECT_EQ(SavegameFields::ReadInt32(file, 2, Money), -1);
  EXPECT_EQ(SavegameFields::ReadInt32(file, 2, Difficulty), INT32_MIN);
  EXPECT_EQ(SavegameFields::ReadInt32(file, 2, CurrentCar), 300);
  EXPECT_EQ(SavegameFields::ReadByte(file, 2, CurrentCar), 44);
  EXPECT_EQ(SavegameFields::ReadByte(file, 1, 0), original_[0]);
}

TEST_F(FieldAccessTest, ReadStringStopsAtZeroOrWidth) {
  MakeSavegame(1);
  Put(1, PlayerName, {'M', 'a', 'x', 0, 'Z'});
  Put(1, SavedDate, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'});
  Put(1, SavedTime, {0xE9, '1', 0});
  FileHandle file = Open();
  EXPECT_EQ(SavegameFields::ReadString(file, 1, PlayerName, PlayerNameLength), u"Max");
  EXPECT_EQ(SavegameFields::ReadString(file, 1, SavedDate, SavedDateLength), u"ABCDEFGHIJ");
  // After a full-width text nothing further is read: the next byte read is the one after it.
  EXPECT_EQ(file.ReadByte(), original_[SavedDate + SavedDateLength]);
  EXPECT_EQ(SavegameFields::ReadString(file, 1, SavedTime, SavedTimeLength), u"\u00e9" u"1");
  EXPECT_EQ(SavegameFields::ReadString(file, 1, PlayerName, 0), u"");
  EXPECT_EQ(SavegameFields::ReadString(file, 1, PlayerName, -3), u"");
}

TEST_F(FieldAccessTest, ReadsFailPastTheLastWholeRecordAndBeforeTheFirst) {
  MakeSavegame(2, 384);  // the partial third record is no slot
  FileHandle file = Open();
  EXPECT_EQ(SavegameFields::ReadInt32(file, 2, OffenseMax), static_cast<std::int32_t>(
      original_[2 * 808 - 4] | original_[2 * 808 - 3] << 8 | original_[2 * 808 - 2] << 16 |
      static_cast<std::uint32_t>(original_[2 * 808 - 1]) << 24));
  try {
    SavegameFields::ReadInt32(file, 3, OffenseMax);
    ADD_FAILURE() << "read past the end";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "Read beyond end of file");
  }
  try {
    SavegameFields::ReadByte(file, 0, Money);
    ADD_FAILURE() << "read before the start";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "I/O error 131");
  }
}

TEST_F(FieldAccessTest, WriteInt32StoresFourLittleEndianBytesAndNothingElse) {
  struct Case { std::int32_t value; Bytes bytes; };
  const Case cases[] = {{-1, {0xFF, 0xFF, 0xFF, 0xFF}}, {2130706432, {0x00, 0x00, 0x00, 0x7F}},
                        {65536, {0x00, 0x00, 0x01, 0x00}}, {52, {0x34, 0x00, 0x00, 0x00}},
                        {INT32_MIN, {0x00, 0x00, 0x00, 0x80}}};
  for (const auto& c : cases) {
    MakeSavegame(3, 5);
    fields_.WriteInt32(2, Money, c.value);
    Bytes expected = original_;
    std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + 808 + Money);
    EXPECT_EQ(Saved(), expected) << c.value;
  }
}

TEST_F(FieldAccessTest, WriteBoolTouchesOneByte) {
  MakeSavegame(1);
  Put(1, MissionEnabled, {0x00, 0x01, 0x00, 0x00});
  fields_.WriteBool(1, MissionEnabled, true);
  Bytes expected = original_;
  expected[MissionEnabled] = 1;
  EXPECT_EQ(Saved(), expected);
  fields_.WriteBool(1, MissionEnabled, false);
  expected[MissionEnabled] = 0;
  EXPECT_EQ(Saved(), expected);
  FileHandle file = Open();
  EXPECT_NE(SavegameFields::ReadInt32(file, 1, MissionEnabled), 0);  // the upper byte still says on
}

TEST_F(FieldAccessTest, EveryWriteReportsThePathEvenWhenItFails) {
  try {
    fields_.WriteByte(1, Money, 1);
    ADD_FAILURE() << "wrote into a missing savegame";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid file name - " + SavePath());
  }
  ::mkdir((dir_ / "data").c_str(), 0755);
  try {
    fields_.WriteByte(1, Money, 1);
    ADD_FAILURE() << "wrote into a missing savegame";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "The specified file was not found");
  }
  EXPECT_FALSE(test::FileExists(SavePath()));
  EXPECT_EQ(reported_, (std::vector<std::string>{SavePath(), SavePath()}));

  MakeSavegame(1);
  reported_.clear();
  fields_.WriteInt32(1, Money, 7);
  EXPECT_EQ(reported_.size(), 4u);  // one open, write and close per byte
}

TEST_F(FieldAccessTest, WriteToSlotZeroWritesNothing) {
  MakeSavegame(1);
  try {
    fields_.WriteInt32(0, Money, 5);
    ADD_FAILURE() << "slot 0 written";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "I/O error 131");
  }
  EXPECT_EQ(Saved(), original_);
}

TEST_F(FieldAccessTest, WriteToASlotBeyondTheFileNeverGrowsIt) {
  MakeSavegame(2, 300);  // the 300 bytes are no slot
  for (const std::int32_t slot : {3, 4, 1000}) {
    try {
      fields_.WriteInt32(slot, Money, 5);
      ADD_FAILURE() << "slot " << slot << " written";
    } catch (const IoError& e) {
      EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
    EXPECT_EQ(Saved(), original_) << slot;
  }
  fields_.WriteInt32(2, OffenseMax, -1);  // the last field of the last whole slot is fine
  EXPECT_EQ(Saved()[2 * 808 - 1], 0xFF);
}

// The check a command makes before it keeps a copy or writes: it refuses what a write would
// refuse, with the same text, and changes nothing.
TEST_F(FieldAccessTest, CheckSlotWritableRefusesWhatAWriteWouldRefuse) {
  EXPECT_EQ(test::MessageOf([&] { fields_.CheckSlotWritable(1); }), "Invalid file name - " + SavePath());
  MakeSavegame(2, 300);
  const struct { std::int32_t slot; const char* message; } cases[] = {
      {1, "no error"}, {2, "no error"}, {0, "I/O error 131"}, {-5, "I/O error 131"},
      {3, "Read beyond end of file"}, {1000, "Read beyond end of file"}};
  for (const auto& c : cases) {
    EXPECT_EQ(test::MessageOf([&] { fields_.CheckSlotWritable(c.slot); }), c.message) << c.slot;
    const std::string written = test::MessageOf([&] { fields_.WriteByte(c.slot, OffenseMax, 0x5A); });
    EXPECT_EQ(written, c.message) << "a write of slot " << c.slot << " fails the same way";
    if (written == "no error") original_[static_cast<std::size_t>(c.slot * SlotRecordSize - 4)] = 0x5A;
  }
  EXPECT_EQ(Saved(), original_);
  ASSERT_EQ(::chmod(SavePath().c_str(), 0444), 0);
  EXPECT_EQ(test::RunUnprivileged([&] { return test::MessageOf([&] { fields_.CheckSlotWritable(1); }); }),
            "File access denied");
}

TEST_F(FieldAccessTest, SavegameIsFoundWhateverItsLetterCase) {
  ::mkdir((dir_ / "DATA").c_str(), 0755);
  test::WriteFile(dir_ / "DATA/SAVEDGAMES.ARS", Bytes(808, 0));
  EXPECT_EQ(fields_.GetSavegamePath(), dir_ / "DATA/SAVEDGAMES.ARS");
  fields_.WriteInt32(1, Money, 65536);
  EXPECT_EQ(test::ReadFile(dir_ / "DATA/SAVEDGAMES.ARS")[Money + 2], 1);
}

TEST_F(FieldAccessTest, ReadOnlySavegameRefusesTheWrite) {
  MakeSavegame(1);
  ASSERT_EQ(::chmod(SavePath().c_str(), 0444), 0);
  const std::string result = test::RunUnprivileged([&] {
    fields_.WriteByte(1, Money, 1);
    return std::string("written");
  });
  EXPECT_EQ(result, "exception: File access denied");
  EXPECT_EQ(Saved(), original_);
}

}  // namespace
}  // namespace sw2
