#include "savegame/savegame_store.h"

#include <string>
#include <utility>

#include "platform/file_handle.h"
#include "platform/atomic_file.h"
#include "savegame/slot_record.h"

namespace sw2 {
namespace {

struct Snapshot {
  SavegameBytes bytes;
  FileStamp stamp;
};

// The whole file with the stamp of exactly those bytes: a read that another program's write
// overlapped is read again.
Snapshot ReadSnapshot(FileHandle& file) {
  for (int attempt = 0;; ++attempt) {
    const FileStamp before = file.Stamp();
    SavegameBytes bytes = file.ReadAll();
    const FileStamp after = file.Stamp();
    if (before == after || attempt == 3) return {std::move(bytes), after};
  }
}

}  // namespace

OutsideChangeError::OutsideChangeError(std::int64_t slotCount)
    : Error("The savegame was changed by another program since it was read (it now holds " +
            std::to_string(slotCount) + " slots). Nothing was written; use Refresh all.") {}

std::int32_t SlotCountOf(const SavegameBytes& savegame) {
  return static_cast<std::int32_t>(SlotCount(static_cast<std::int64_t>(savegame.size())));
}

Slot SlotAt(const SavegameBytes& savegame, std::int32_t slotNumber) {
  const std::int64_t position = SavegameFields::FieldPosition(slotNumber, 0);
  if (position < 0) throw IoError(kNegativeSeekCode, "I/O error 131");
  if (slotNumber > SlotCountOf(savegame)) throw IoError(kReadBeyondEndCode, "Read beyond end of file");
  return Slot(std::span(savegame).subspan(static_cast<std::size_t>(position), SlotRecordSize));
}

SavegameBytes WithSlot(SavegameBytes savegame, std::int32_t slotNumber, const Slot& slot) {
  SlotAt(savegame, slotNumber);  // the same refusals as a read of it
  const auto position = static_cast<std::size_t>(SavegameFields::FieldPosition(slotNumber, 0));
  std::copy(slot.bytes().begin(), slot.bytes().end(), savegame.begin() + static_cast<std::ptrdiff_t>(position));
  return savegame;
}

SavegameBytes SavegameStore::ReadAll() {
  FileHandle file = FileHandle::OpenExisting(fields_.GetSavegamePath());
  Snapshot snapshot = ReadSnapshot(file);
  file.Close();
  seen_ = snapshot.stamp;
  return std::move(snapshot.bytes);
}

bool SavegameStore::CreateIfMissing() {
  const std::string path = fields_.GetSavegamePath();
  if (StampOf(path).exists) return false;
  ReplaceFileWhole(path, {});
  seen_ = StampOf(path);
  return true;
}

Slot SavegameStore::ReadSlot(std::int32_t slotNumber) {
  FileHandle file = FileHandle::OpenExisting(fields_.GetSavegamePath());
  const std::int64_t position = SavegameFields::FieldPosition(slotNumber, 0);
  if (position < 0) throw IoError(kNegativeSeekCode, "I/O error 131");
  const SavegameBytes record = file.ReadAt(position, SlotRecordSize);
  if (record.size() < static_cast<std::size_t>(SlotRecordSize)) {
    const FileStamp now = file.Stamp();
    if (seen_ && now != *seen_) throw OutsideChangeError(SlotCount(now.size));
    throw IoError(kReadBeyondEndCode, "Read beyond end of file");
  }
  file.Close();
  return Slot(record);
}

void SavegameStore::Change(const std::function<SavegameBytes(SavegameBytes current)>& change,
                           const std::function<void()>& beforeWrite) {
  const std::string path = fields_.GetSavegamePath();
  Snapshot current;  // a missing file reads as empty, with a stamp that says so
  if (StampOf(path).exists) {
    FileHandle file = FileHandle::OpenExisting(path);
    current = ReadSnapshot(file);
    file.Close();
  }
  if (seen_ && current.stamp != *seen_) throw OutsideChangeError(SlotCount(current.stamp.size));
  SavegameBytes replacement = change(std::move(current.bytes));
  // A savegame that may not be replaced is refused before the automatic copy is made.
  ReplacementFile file(path);
  if (beforeWrite) beforeWrite();
  file.Write(replacement);
  file.Commit();
  seen_ = StampOf(path);
}

}  // namespace sw2
