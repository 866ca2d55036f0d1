#pragma once
// Where the savegame is, and the byte-level field operations on the savegame's content.
//
// The readers and writers work on the savegame's bytes in memory (one read of the file, one
// whole replacement of it: savegame_store.h); they keep the file handle's error texts, so a
// slot number of 0 or below fails with "I/O error 131" and a slot with no whole record with
// "Read beyond end of file". They are the reference for the typed accessors of Slot.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace sw2 {

class SavegameFields {
 public:
  // Told the savegame path every time it is formed (the window shows it in the status bar).
  using PathObserver = std::function<void(const std::string&)>;

  SavegameFields() = default;
  SavegameFields(std::string gamePath, PathObserver observer)
      : gamePath_(std::move(gamePath)), observer_(std::move(observer)) {}

  // The game folder with its trailing '/', or empty (then the path is relative).
  void SetGamePath(std::string gamePath) { gamePath_ = std::move(gamePath); }
  const std::string& GamePath() const { return gamePath_; }
  void SetPathObserver(PathObserver observer) { observer_ = std::move(observer); }

  // GamePath + data/savedgames.ars (letter case matched to what exists), told to the observer.
  std::string GetSavegamePath() const;

  // (SlotIndex - 1) * 808 in 32-bit arithmetic; SlotIndex is a 1-based slot number.
  static std::int32_t SlotIndexToSaveGameOffset(std::int32_t SlotIndex);
  // The same position in 64 bits, where no slot number overflows.
  static std::int64_t FieldPosition(std::int32_t SlotIndex, std::int32_t Offset);

  static std::uint8_t ReadByte(std::span<const std::uint8_t> savegame, std::int32_t SlotIndex, std::int32_t Offset);
  // Four bytes, little-endian two's complement.
  static std::int32_t ReadInt32(std::span<const std::uint8_t> savegame, std::int32_t SlotIndex, std::int32_t Offset);
  // Up to `maxLength` bytes, stopping at a 0 byte; byte b becomes the character with code b.
  // A maxLength of 0 or less reads nothing.
  static std::u16string ReadString(std::span<const std::uint8_t> savegame, std::int32_t SlotIndex,
                                   std::int32_t Offset, std::int32_t maxLength);

  // A write into a slot that is not whole in `savegame` is refused like a read of it, so a
  // stale slot number never grows the file.
  static void WriteByte(std::span<std::uint8_t> savegame, std::int32_t SlotIndex, std::int32_t Offset,
                        std::uint8_t b);
  // Four bytes, least significant first, each taken from the value's hexadecimal digit pairs.
  static void WriteInt32(std::span<std::uint8_t> savegame, std::int32_t SlotIndex, std::int32_t Offset,
                         std::int32_t val);
  // One byte of 1 or 0; the three bytes after it keep their values.
  static void WriteBool(std::span<std::uint8_t> savegame, std::int32_t SlotIndex, std::int32_t Offset, bool b);

 private:
  std::string gamePath_;
  PathObserver observer_;
};

}  // namespace sw2
