#pragma once
// Internal to src/savegame: reading records and whole files, and copying a file whole, for the
// whole-slot operations, the backup and the automatic copies. Every file they write is replaced
// whole through platform/atomic_file.h, never overwritten in place.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/file_handle.h"

namespace sw2::detail {

using Bytes = std::vector<std::uint8_t>;

// One whole record from `file`, starting at byte `position`, read through the handle so a
// position before the start fails with "I/O error 131" and a record cut short with
// "Read beyond end of file".
Bytes ReadRecord(FileHandle& file, std::int64_t position);

// Every byte of the file at `path`. Needs read permission only, so a read-only savegame can
// still be copied; errors carry the file handle's texts ("The specified file was not found", ...).
Bytes ReadWholeFile(const std::string& path);

// Cuts the file at `path` back to `length` bytes; raises an IoError when it cannot.
void TruncateFile(const std::string& path, std::int64_t length);

// Copies `source` to `target` byte for byte, replacing `target` all or nothing. The target is a
// name the program makes up (a backup, an automatic copy), so a symbolic link found under it
// was planted there: the link is replaced, what it points to is left alone.
void CopyFile(const std::string& source, const std::string& target);

// "yyyymmdd-hhnnss", zero-padded on the 24-hour clock: the stamp in backup names.
std::string TimeStampText(const LocalDateTime& time);

}  // namespace sw2::detail
