#pragma once
// Whole-slot operations on the savegame: export one record to an exchange file (.sw2, one raw
// 808-byte record), import one as the new last slot, delete a slot, and copy the whole file as
// a backup. Every change of the savegame goes through its SavegameStore: built in memory,
// refused when another program changed the file since it was read, and written whole.
// Failures raise an IoError with the file handle's texts.
//
// Whatever fails, the user's files are left whole: an exchange file, a backup or the savegame is
// either kept exactly as it was or replaced by its complete new content, never left half written
// (platform/atomic_file.h). A replaced file keeps its permissions, owner and group. The savegame
// may be a symbolic link: the file it points to is replaced. Any other file written here is one
// whose name the user picked or the program made up, and a link under that name is replaced by
// the new file, never written through.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "savegame/savegame_store.h"

namespace sw2 {

// Writes the record at list index `SlotToExport` (0-based) to `TargetFile`, creating or
// replacing it; a symbolic link of that name is replaced by the file, what it points to is not
// touched. The record is read before the target is touched: a missing savegame fails with
// "The specified file was not found" (a read-only savegame is exported like any), an index with
// no whole record with "Read beyond end of file", index -1 (nothing selected) with
// "I/O error 131"; in each case an existing target stays as it was, as it does when writing the
// target fails (e.g. "Disk full"). A target that is the savegame itself is refused
// ("A slot cannot be exported over the savegame itself: <path>"), and so is one that is no
// regular file (a FIFO, a device, a folder: "Not a regular file: <path>"), before anything is
// written.
void ExportSlot(SavegameStore& store, std::int32_t SlotToExport, const std::string& TargetFile);

// The first 808 bytes of the exchange file `path` as a record. The file is opened for reading
// and writing like the savegame: a missing file fails with "The specified file was not found",
// a read-only one with "File access denied", one shorter than a record with
// "Read beyond end of file".
Slot ReadExchangeFile(const std::string& path);

// Adds `record` to the savegame as its new last slot; the savegame is created when it does not
// exist. A savegame of k whole records and r trailing bytes (r > 0) gets the record at byte 808k,
// as slot k + 1, with the r old bytes after it. `beforeWrite` runs once every check has passed.
void ImportSlot(SavegameStore& store, const Slot& record, const std::function<void()>& beforeWrite = {});
// ReadExchangeFile, then the import above: a bad source changes nothing and creates nothing.
void ImportSlot(SavegameStore& store, const std::string& GetFromFile, const std::function<void()>& beforeWrite = {});

// Deletes the slot at list index `sel` of the `count` slots the list showed: the savegame is
// built anew in memory without that record and replaces the old one whole. Records after the
// `count` ones (saved by the game meanwhile) and bytes after the last whole record are kept, in
// their order, behind the remaining slots. Reports, in this order: "Extracting savegame in slot
// number <n>..." for n = 1..count, "Deleting savegame in slot number <sel + 1>...", "Importing
// savegame in slot number <n>..." for n = 1..count, then "Ready...".
// With no slot selected (sel < 0 or sel >= count) nothing is done and nothing reported.
// Any failure leaves the old savegame byte for byte as it was; deleting the only slot leaves an
// empty file (or only the trailing bytes). `beforeWrite` runs once every check has passed.
void DeleteSlot(SavegameStore& store, std::int32_t count, std::int32_t sel,
                const std::function<void(const std::string&)>& SetStatus,
                const std::function<void()>& beforeWrite = {});

// Copies the savegame byte for byte to savegame path + ".yyyymmdd-hhnnss" (the time `now`,
// 24-hour clock) and returns the backup's path. A name that is taken (a backup of the same
// second, or any other entry) is left alone: the copy then gets ".yyyymmdd-hhnnss-2", "-3", ...,
// as the automatic copies do, so no backup ever replaces another. Takes the savegame's lock
// while it copies (SavegameBusyError when another program holds it too long). Only read
// permission on the savegame is needed; it is copied a piece at a time, whatever its size.
// Fails with the cause's text ("The specified file was not found", "File access denied",
// "Disk full", ...), with no file made.
std::string BackupSavegame(const SavegameFields& fields, const LocalDateTime& now);

}  // namespace sw2
