#pragma once
// Internal to src/savegame: reading and copying whole files, for the backup and the automatic
// copies. Every file they write is replaced
// whole through platform/atomic_file.h, never overwritten in place.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/file_handle.h"

namespace sw2::detail {

using Bytes = std::vector<std::uint8_t>;

// Every byte of the savegame file at `path`. Needs read permission only, so a read-only savegame
// can still be copied; errors carry the file handle's texts ("The specified file was not found",
// ...), a file too large for a savegame raises SavegameTooLargeError without being read whole.
Bytes ReadWholeFile(const std::string& path);

// Copies `source` to `target` byte for byte, replacing `target` all or nothing. The target is a
// name the program makes up (the backup button's), so a symbolic link found under it was
// planted there: the link is replaced, what it points to is left alone. Anything else that is
// no regular file under that name - a FIFO, a folder, a device - is neither written into nor
// replaced: the copy fails with an IoError "Not a regular file: <target>" before anything is
// read or written.
void CopyFile(const std::string& source, const std::string& target);

// "yyyymmdd-hhnnss", zero-padded on the 24-hour clock: the stamp in backup names.
std::string TimeStampText(const LocalDateTime& time);

}  // namespace sw2::detail
