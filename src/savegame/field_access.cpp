#include "savegame/field_access.h"

#include <cstdio>

#include "platform/path_case.h"
#include "savegame/slot_record.h"
#include "util/vbs.h"

namespace sw2 {
namespace {

// The byte position of a field; computed in 64 bits so that no slot number overflows,
// a position before the start of the file is then refused by the handle.
std::int64_t FieldPosition(std::int32_t SlotIndex, std::int32_t Offset) {
  return (std::int64_t{SlotIndex} - 1) * SlotRecordSize + Offset;
}

}  // namespace

std::string SavegameFields::GetSavegamePath() const {
  std::string path = ResolveCaseInsensitive(gamePath_, SavegameRelativePath);
  if (observer_) observer_(path);
  return path;
}

std::int32_t SavegameFields::SlotIndexToSaveGameOffset(std::int32_t SlotIndex) {
  const auto wrapped = static_cast<std::uint32_t>(SlotIndex - std::int64_t{1}) * std::uint32_t{SlotRecordSize};
  return static_cast<std::int32_t>(wrapped);
}

std::uint8_t SavegameFields::ReadByte(FileHandle& file, std::int32_t SlotIndex, std::int32_t Offset) {
  file.Seek(FieldPosition(SlotIndex, Offset));
  return file.ReadByte();
}

std::int32_t SavegameFields::ReadInt32(FileHandle& file, std::int32_t SlotIndex, std::int32_t Offset) {
  file.Seek(FieldPosition(SlotIndex, Offset));
  std::uint32_t value = 0;
  for (int shift = 0; shift < 32; shift += 8) value |= std::uint32_t{file.ReadByte()} << shift;
  return static_cast<std::int32_t>(value);
}

std::u16string SavegameFields::ReadString(FileHandle& file, std::int32_t SlotIndex, std::int32_t Offset,
                                          std::int32_t maxLength) {
  std::u16string text;
  file.Seek(FieldPosition(SlotIndex, Offset));
  for (std::int32_t counter = 1; counter <= maxLength; ++counter) {
    const std::uint8_t b = file.ReadByte();
    if (b == 0) break;
    text += static_cast<char16_t>(b);
  }
  return text;
}

void SavegameFields::CheckSlotWritable(std::int32_t SlotIndex) const {
  FileHandle file = FileHandle::OpenExisting(GetSavegamePath());
  file.Seek(FieldPosition(SlotIndex, 0));
  if (std::int64_t{SlotIndex} * SlotRecordSize > file.Length()) throw IoError(kReadBeyondEndCode, "Read beyond end of file");
  file.Close();
}

void SavegameFields::WriteByte(std::int32_t SlotIndex, std::int32_t Offset, std::uint8_t b) const {
  FileHandle file = FileHandle::OpenExisting(GetSavegamePath());
  const std::int64_t position = FieldPosition(SlotIndex, Offset);
  file.Seek(position);
  // A slot that is not (or no longer) in the file is refused like a read of it: writing
  // there would grow the file by a partial record that no game could read.
  if (position >= 0 && std::int64_t{SlotIndex} * SlotRecordSize > file.Length())
    throw IoError(kReadBeyondEndCode, "Read beyond end of file");
  file.WriteByte(b);
  file.Close();
}

void SavegameFields::WriteInt32(std::int32_t SlotIndex, std::int32_t Offset, std::int32_t val) const {
  // The value goes through its eight upper-case hex digits, cut into pairs, least
  // significant pair first, so each byte is written at an increasing position.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(static_cast<std::uint32_t>(val)));
  const std::u16string hex(digits, digits + 8);
  for (int pair = 3; pair >= 0; --pair) {
    const auto byte = static_cast<std::uint8_t>(HexToInt(hex.substr(static_cast<std::size_t>(pair) * 2, 2)));
    WriteByte(SlotIndex, Offset + (3 - pair), byte);
  }
}

void SavegameFields::WriteBool(std::int32_t SlotIndex, std::int32_t Offset, bool b) const {
  WriteByte(SlotIndex, Offset, b ? 1 : 0);
}

}  // namespace sw2
