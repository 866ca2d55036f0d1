#pragma once
// Internal to src/savegame: reading and copying whole files, for the backup and the automatic
// copies. Every file they write is created new under a name nothing has yet.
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

// Copies the file `source` byte for byte to the first free name of `target`, `target` + "-2",
// `target` + "-3", ... (a name is free when no entry at all has it: a file, a FIFO, a folder or a
// link under it is someone's and left alone), and gives the name taken. The copy is made a
// piece at a time, so a file of any size can be copied (the way back from a savegame too large
// to be read whole); it is created whole or not at all (platform/new_file.h). Errors carry the
// file handle's texts, named after the source or `target`.
std::string CopyToFreshName(const std::string& source, const std::string& target);

// "yyyymmdd-hhnnss", zero-padded on the 24-hour clock: the stamp in backup names.
std::string TimeStampText(const LocalDateTime& time);

}  // namespace sw2::detail
