#pragma once
// Whole-slot operations on the savegame: export one record to an exchange file (.sw2, one raw
// 808-byte record), import one as the new last slot, delete a slot, and copy the whole file as
// a backup. The savegame path always comes from SavegameFields::GetSavegamePath(), so its
// observer (the status bar) sees it. Failures raise an IoError with the file handle's texts.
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
#include "savegame/field_access.h"

namespace sw2 {

// Writes the record at list index `SlotToExport` (0-based: bytes SlotToExport * 808 .. + 807)
// to `TargetFile`, creating or replacing it. The whole record is read before the target is
// touched: a missing savegame fails with "The specified file was not found", a read-only one
// with "File access denied", an index with no whole record with "Read beyond end of file",
// index -1 (nothing selected) with "I/O error 131"; in each case an existing target stays as it
// was, as it does when writing the target fails (e.g. "Disk full"). A target that is the
// savegame itself is refused ("A slot cannot be exported over the savegame itself: <path>").
// A symbolic link at `TargetFile` is replaced by the exchange file; what it points to stays.
void ExportSlot(const SavegameFields& fields, std::int32_t SlotToExport, const std::string& TargetFile);

// Adds the first 808 bytes of `GetFromFile` to the savegame as its new last slot; the
// savegame is created when it does not exist. The source is read first: a missing source, a
// read-only one ("File access denied", it is opened for writing as well) or one shorter than a
// record ("Read beyond end of file") changes nothing and creates no savegame.
// A savegame of k whole records and r trailing bytes (r > 0) gets the new record at byte 808k,
// as slot k + 1, with the r old bytes after it; that file is swapped in whole. When appending
// to a savegame of whole records fails midway, the savegame is cut back to its old length
// and the original error is raised.
// `beforeFirstWrite`, when given, runs once the source has been read and found whole and
// before anything is written (a refused source never reaches it); when it throws, nothing is
// written and its error is raised.
void ImportSlot(const SavegameFields& fields, const std::string& GetFromFile,
                const std::function<void()>& beforeFirstWrite = {});

// Deletes the slot at list index `sel` of the `count` slots the list showed when the command
// started. Every slot is first extracted to a working file TempDir + <list index> (TempDir
// ends in '/'; each file is created new, as ExportSlot does), then the new savegame is built beside the old one from those files, leaving
// out `sel`, flushed to the disk and renamed over the old one; at no moment is a slot only in
// TempDir. Reports, in this order: "Extracting savegame in slot number <n>..." for n = 1..count,
// "Deleting savegame in slot number <sel + 1>...", "Importing savegame in slot number <n>..."
// for n = 1..count, then "Ready...".
// With no slot selected (sel < 0 or sel >= count) nothing is done and nothing reported.
// Any failure leaves the old savegame byte for byte as it was. The new savegame holds whole
// records only: bytes after the last whole record are dropped, and deleting the only slot
// leaves an empty file. Whole records beyond `count` (saved by the game after the list was
// filled) are kept after the others. A working file of another slot that has gone missing
// fails the delete ("The specified file was not found") rather than dropping that slot.
void DeleteSlot(const SavegameFields& fields, const std::string& TempDir, std::int32_t count, std::int32_t sel,
                const std::function<void(const std::string&)>& SetStatus);

// Copies the savegame byte for byte to savegame path + ".yyyymmdd-hhnnss" (the time `now`,
// 24-hour clock), replacing a file of that name, and returns the backup's path. Only read
// permission on the savegame is needed. Fails with the cause's text ("The specified file was
// not found", "File access denied", "Disk full", ...), leaving an older file of that name whole.
std::string BackupSavegame(const SavegameFields& fields, const LocalDateTime& now);

}  // namespace sw2
