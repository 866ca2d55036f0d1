#include "savegame/slot_files.h"

#include <cerrno>
#include <filesystem>

#include "platform/file_handle.h"
#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/path_text.h"
#include "savegame/file_bytes.h"
#include "savegame/slot_record.h"

namespace sw2 {
namespace {

// An exchange file: a name the user picked, so a link found under it is replaced, never
// written through.
void WriteRecordFile(const std::string& path, const Slot& slot) {
  ReplaceFileWhole(path, slot.bytes(), LinkPolicy::kReplaceLink);
}

}  // namespace

void ExportSlot(SavegameStore& store, std::int32_t SlotToExport, const std::string& TargetFile) {
  const Slot record = store.ReadSlot(SlotToExport + 1);
  // Picked in the file dialog by mistake, the savegame itself would be replaced by one slot.
  std::error_code ignored;
  if (std::filesystem::equivalent(PathFromUtf8(TargetFile), PathFromUtf8(store.fields().GetSavegamePath()), ignored))
    throw Error("A slot cannot be exported over the savegame itself: " + TargetFile);
  // A FIFO, a device or a folder under the name takes no exchange file: the record would go
  // nowhere (or to whoever reads the pipe) while the export said it was written.
  const std::filesystem::file_type type = std::filesystem::symlink_status(PathFromUtf8(TargetFile), ignored).type();
  if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular &&
      type != std::filesystem::file_type::symlink)
    throw IoError(EEXIST, "Not a regular file: " + TargetFile);
  WriteRecordFile(TargetFile, record);
}

Slot ReadExchangeFile(const std::string& path) {
  FileHandle file = FileHandle::OpenExisting(path);
  const SavegameBytes record = file.ReadAt(0, SlotRecordSize);
  if (record.size() < static_cast<std::size_t>(SlotRecordSize))
    throw IoError(kReadBeyondEndCode, "Read beyond end of file");
  file.Close();
  return Slot(record);
}

void ImportSlot(SavegameStore& store, const Slot& record, const std::function<void()>& beforeWrite) {
  store.Change(
      [&](SavegameBytes content) {
        // Appending would put the record off the grid, where the game reads it as garbage and the
        // trailing part never becomes a slot; the old trailing bytes move behind the new record.
        const auto gridEnd = static_cast<std::ptrdiff_t>(SlotCountOf(content)) * SlotRecordSize;
        content.insert(content.begin() + gridEnd, record.bytes().begin(), record.bytes().end());
        return content;
      },
      beforeWrite);
}

void ImportSlot(SavegameStore& store, const std::string& GetFromFile, const std::function<void()>& beforeWrite) {
  ImportSlot(store, ReadExchangeFile(GetFromFile), beforeWrite);
}

void DeleteSlot(SavegameStore& store, std::int32_t count, std::int32_t sel,
                const std::function<void(const std::string&)>& SetStatus, const std::function<void()>& beforeWrite) {
  if (sel < 0 || sel >= count) return;
  const auto slotNumber = [](std::int32_t index) { return std::to_string(std::int64_t{index} + 1); };

  store.Change(
      [&](SavegameBytes content) {
        // The steps the player sees are the same as for a rebuild from one copy per slot; the
        // records themselves never leave memory.
        for (std::int32_t i = 0; i < count; ++i) SetStatus("Extracting savegame in slot number " + slotNumber(i) + "...");
        SlotAt(content, count);  // fails ("Read beyond end of file") when the counted slots are not all there
        SetStatus("Deleting savegame in slot number " + slotNumber(sel) + "...");
        const auto recordStart = content.begin() + static_cast<std::ptrdiff_t>(sel) * SlotRecordSize;
        // Records behind the ones the caller counted (the game's saves meanwhile) and the bytes
        // after the last whole record stay where they are, behind the remaining slots.
        content.erase(recordStart, recordStart + SlotRecordSize);
        for (std::int32_t i = 0; i < count; ++i) SetStatus("Importing savegame in slot number " + slotNumber(i) + "...");
        return content;
      },
      beforeWrite);
  SetStatus("Ready...");
}

std::string BackupSavegame(const SavegameFields& fields, const LocalDateTime& now) {
  const std::string savegamePath = fields.GetSavegamePath();
  FileHandle::OpenForReading(savegamePath);  // a missing savegame fails before any lock file is made
  // Under the savegame's lock, like every file written beside it (platform/file_lock.h): the
  // copy is not taken in the middle of another program's change.
  const std::optional<FileLock> lock = FileLock::Acquire(savegamePath, SavegameStore::kLockPatience);
  if (!lock) throw SavegameBusyError(SavegameStore::kLockPatience);
  return detail::CopyToFreshName(savegamePath, savegamePath + "." + detail::TimeStampText(now));
}

}  // namespace sw2
