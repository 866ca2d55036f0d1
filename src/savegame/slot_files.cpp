#include "savegame/slot_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "savegame/file_bytes.h"
#include "savegame/slot_record.h"

namespace sw2 {
namespace {

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

detail::Bytes ReadFirstRecord(const std::string& path) {
  FileHandle file = FileHandle::OpenExisting(path);
  detail::Bytes record = detail::ReadRecord(file, 0);
  file.Close();
  return record;
}

void AppendInPlace(FileHandle& savegame, std::int64_t length, const detail::Bytes& record) {
  try {
    savegame.Seek(length);
    for (const std::uint8_t b : record) savegame.WriteByte(b);
    savegame.Close();
  } catch (...) {
    // A record cut short would turn into a trailing part that the game cannot read; take it
    // back. The error that stopped the append is the one worth showing, so it is the one raised.
    try {
      detail::TruncateFile(savegame.path(), length);
    } catch (...) {
    }
    throw;
  }
}

}  // namespace

void ExportSlot(const SavegameFields& fields, std::int32_t SlotToExport, const std::string& TargetFile) {
  detail::Bytes record;
  const std::string savegamePath = fields.GetSavegamePath();
  {
    FileHandle savegame = FileHandle::OpenExisting(savegamePath);
    record = detail::ReadRecord(savegame, std::int64_t{SlotToExport} * SlotRecordSize);
    savegame.Close();
  }
  // Picked in the file dialog by mistake, the savegame itself would be replaced by one slot.
  std::error_code ignored;
  if (std::filesystem::equivalent(TargetFile, savegamePath, ignored))
    throw Error("A slot cannot be exported over the savegame itself: " + TargetFile);
  // A name in a folder the user picked: a link found there is replaced, never written through.
  ReplaceFileWhole(TargetFile, record, LinkPolicy::kReplaceLink);
}

void ImportSlot(const SavegameFields& fields, const std::string& GetFromFile,
                const std::function<void()>& beforeFirstWrite) {
  const detail::Bytes record = ReadFirstRecord(GetFromFile);
  if (beforeFirstWrite) beforeFirstWrite();
  const std::string savegamePath = fields.GetSavegamePath();
  if (!PathExists(savegamePath)) {
    // Created whole: a failure leaves no savegame rather than an empty or half-written one.
    ReplaceFileWhole(savegamePath, record, LinkPolicy::kFollowLink);
    return;
  }
  FileHandle savegame = FileHandle::OpenExisting(savegamePath);
  const std::int64_t length = savegame.Length();
  if (length % SlotRecordSize == 0) {
    AppendInPlace(savegame, length, record);
    return;
  }
  savegame.Close();
  // Appending would put the record off the grid, where the game reads it as garbage and the
  // trailing part never becomes a slot; the old trailing bytes move behind the new record.
  detail::Bytes content = detail::ReadWholeFile(savegamePath);
  const auto gridEnd = static_cast<std::ptrdiff_t>(SlotCount(static_cast<std::int64_t>(content.size())) * SlotRecordSize);
  content.insert(content.begin() + gridEnd, record.begin(), record.end());
  ReplaceFileWhole(savegamePath, content, LinkPolicy::kFollowLink);
}

void DeleteSlot(const SavegameFields& fields, const std::string& TempDir, std::int32_t count, std::int32_t sel,
                const std::function<void(const std::string&)>& SetStatus) {
  if (sel < 0 || sel >= count) return;
  const auto workingFile = [&](std::int32_t index) { return TempDir + std::to_string(index); };
  const auto slotNumber = [](std::int32_t index) { return std::to_string(std::int64_t{index} + 1); };

  for (std::int32_t i = 0; i < count; ++i) {
    SetStatus("Extracting savegame in slot number " + slotNumber(i) + "...");
    ExportSlot(fields, i, workingFile(i));
  }
  SetStatus("Deleting savegame in slot number " + slotNumber(sel) + "...");
  ::unlink(workingFile(sel).c_str());  // a leftover is harmless: the rebuild skips it anyway

  const std::string savegamePath = fields.GetSavegamePath();
  FileHandle old = FileHandle::OpenExisting(savegamePath);
  ReplacementFile rebuilt(savegamePath, LinkPolicy::kFollowLink);
  for (std::int32_t i = 0; i < count; ++i) {
    SetStatus("Importing savegame in slot number " + slotNumber(i) + "...");
    if (i == sel) continue;
    rebuilt.Write(ReadFirstRecord(workingFile(i)));
  }
  // Slots the game saved after the list was filled are no business of this delete.
  const std::int64_t oldSlots = SlotCount(old.Length());
  for (std::int64_t index = count; index < oldSlots; ++index) {
    rebuilt.Write(detail::ReadRecord(old, index * SlotRecordSize));
  }
  old.Close();
  rebuilt.Commit();
  SetStatus("Ready...");
}

std::string BackupSavegame(const SavegameFields& fields, const LocalDateTime& now) {
  const std::string savegamePath = fields.GetSavegamePath();
  const std::string backupPath = savegamePath + "." + detail::TimeStampText(now);
  detail::CopyFile(savegamePath, backupPath);
  return backupPath;
}

}  // namespace sw2
