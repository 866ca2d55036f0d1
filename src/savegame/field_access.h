#pragma once
// Reading and writing single fields of one slot in the savegame.
// Readers work on a file that their caller opened (and closes, also when a read fails);
// each read first moves to its own position. Writers are one whole open, move, write,
// close per byte, so nothing stays open between two events and the game may change the
// file meanwhile. Nothing is buffered, cached or rolled back: bytes written before a
// failure stay written.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_handle.h"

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

  static std::uint8_t ReadByte(FileHandle& file, std::int32_t SlotIndex, std::int32_t Offset);
  // Four bytes, little-endian two's complement.
  static std::int32_t ReadInt32(FileHandle& file, std::int32_t SlotIndex, std::int32_t Offset);
  // Up to `maxLength` bytes, stopping after a 0 byte (which is read, not returned);
  // byte b becomes the character with code b. A maxLength of 0 or less reads nothing.
  static std::u16string ReadString(FileHandle& file, std::int32_t SlotIndex, std::int32_t Offset,
                                   std::int32_t maxLength);

  // Raises what the first write into slot `SlotIndex` would raise, without writing: the
  // savegame's open errors, "I/O error 131" for a slot number below 1, "Read beyond end of
  // file" for a slot whose record is not whole in the file. A command checks this before it
  // keeps a copy of the file or changes anything.
  void CheckSlotWritable(std::int32_t SlotIndex) const;

  // Refuses a slot whose record is not whole in the file ("Read beyond end of file"), so a
  // stale slot number never grows the savegame.
  void WriteByte(std::int32_t SlotIndex, std::int32_t Offset, std::uint8_t b) const;
  // Four WriteByte calls, least significant byte first.
  void WriteInt32(std::int32_t SlotIndex, std::int32_t Offset, std::int32_t val) const;
  // One WriteByte of 1 or 0; the three bytes after it keep their values.
  void WriteBool(std::int32_t SlotIndex, std::int32_t Offset, bool b) const;

 private:
  std::string gamePath_;
  PathObserver observer_;
};

}  // namespace sw2
