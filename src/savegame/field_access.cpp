/*
 * Turns a slot number and an offset within the record into a byte position, then reads or writes a
 * field there in a savegame held in memory. The wider readers and writers go through the
 * single-byte ones, which do the range checks. Only forming the path uses the object's state; the
 * field operations are static and work on the caller's span.
 */
#include "savegame/field_access.h"

#include <cstdio>

#include "platform/file_handle.h"
#include "platform/path_case.h"
#include "savegame/slot_record.h"
#include "util/vbs.h"

namespace sw2 {
namespace {

// `position` as an index into `savegame`, checked the way a read of the file checks it.
std::size_t CheckedPosition(std::span<const std::uint8_t> savegame, std::int64_t position) {
  // A negative position would pass the signed comparison below and become a huge index in the
  // cast, so it is refused first.
  if (position < 0) throw IoError(kNegativeSeekCode, "I/O error 131");
  if (position >= static_cast<std::int64_t>(savegame.size()))
    throw IoError(kReadBeyondEndCode, "Read beyond end of file");
  return static_cast<std::size_t>(position);
}

}  // namespace

std::string SavegameFields::GetSavegamePath() const {
  std::string path = ResolveCaseInsensitive(gamePath_, SavegameRelativePath);
  if (observer_) observer_(path);
  return path;
}

std::int32_t SavegameFields::SlotIndexToSaveGameOffset(std::int32_t SlotIndex) {
  // Subtracting in 64 bits and multiplying unsigned lets extreme slot numbers wrap instead of
  // overflowing a signed type; slot 0 gives -808.
  const auto wrapped = static_cast<std::uint32_t>(SlotIndex - std::int64_t{1}) * std::uint32_t{SlotRecordSize};
  return static_cast<std::int32_t>(wrapped);
}

std::int64_t SavegameFields::FieldPosition(std::int32_t SlotIndex, std::int32_t Offset) {
  return (std::int64_t{SlotIndex} - 1) * SlotRecordSize + Offset;
}

std::uint8_t SavegameFields::ReadByte(std::span<const std::uint8_t> savegame, std::int32_t SlotIndex,
                                      std::int32_t Offset) {
  return savegame[CheckedPosition(savegame, FieldPosition(SlotIndex, Offset))];
}

std::int32_t SavegameFields::ReadInt32(std::span<const std::uint8_t> savegame, std::int32_t SlotIndex,
                                       std::int32_t Offset) {
  std::uint32_t value = 0;
  // Collecting the bits unsigned keeps the shift of the top byte well defined; bytes 2C 01 00 00
  // give 300.
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{ReadByte(savegame, SlotIndex, Offset + i)} << (8 * i);
  return static_cast<std::int32_t>(value);
}

std::u16string SavegameFields::ReadString(std::span<const std::uint8_t> savegame, std::int32_t SlotIndex,
                                          std::int32_t Offset, std::int32_t maxLength) {
  std::u16string text;
  // Text that fills all maxLength bytes needs no 0 after it; a savegame that ends sooner raises
  // the read error instead of giving partial text.
  for (std::int32_t counter = 0; counter < maxLength; ++counter) {
    const std::uint8_t b = ReadByte(savegame, SlotIndex, Offset + counter);
    if (b == 0) break;
    text += static_cast<char16_t>(b);
  }
  return text;
}

void SavegameFields::WriteByte(std::span<std::uint8_t> savegame, std::int32_t SlotIndex, std::int32_t Offset,
                               std::uint8_t b) {
  const std::int64_t position = FieldPosition(SlotIndex, Offset);
  CheckedPosition(savegame, position);
  // Byte 808 of a 1000-byte savegame exists, but slot 2 needs 1616 bytes, so a write into that
  // cut-off record is refused.
  if (std::int64_t{SlotIndex} * SlotRecordSize > static_cast<std::int64_t>(savegame.size()))
    throw IoError(kReadBeyondEndCode, "Read beyond end of file");
  savegame[static_cast<std::size_t>(position)] = b;
}

void SavegameFields::WriteInt32(std::span<std::uint8_t> savegame, std::int32_t SlotIndex, std::int32_t Offset,
                                std::int32_t val) {
  // The value goes through its eight upper-case hex digits, cut into pairs, least
  // significant pair first, so each byte is written at an increasing position.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(static_cast<std::uint32_t>(val)));
  const std::u16string hex(digits, digits + 8);
  for (int pair = 3; pair >= 0; --pair) {
    // 300 is "0000012C": pair 3, "2C", goes to Offset and pair 2, "01", to Offset + 1.
    const auto byte = static_cast<std::uint8_t>(HexToInt(hex.substr(static_cast<std::size_t>(pair) * 2, 2)));
    WriteByte(savegame, SlotIndex, Offset + (3 - pair), byte);
  }
}

void SavegameFields::WriteBool(std::span<std::uint8_t> savegame, std::int32_t SlotIndex, std::int32_t Offset,
                               bool b) {
  WriteByte(savegame, SlotIndex, Offset, b ? 1 : 0);
}

}  // namespace sw2
