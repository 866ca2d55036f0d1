#pragma once
// Files the program makes under names of its own choosing (automatic copies, backups): such a
// name is taken only when nothing has it yet. Whatever stands under it - the user's file, a
// folder, a FIFO, a link (a dangling one included) - belongs to someone else and is neither
// opened, written nor replaced.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace sw2 {

// Creates `path` holding exactly `bytes`, all or nothing, when no entry of that name exists,
// and returns true. Returns false, having touched nothing, when the name is taken.
//
// The content is written to a new unnamed file (O_TMPFILE) in the same folder, flushed, then
// given the name in one step that fails when the name exists (linkat), and the folder is
// flushed: a kill at any moment leaves either no file or the complete one, and no debris.
// Where the file system has no unnamed files, a file created new under a fresh name
// `<name>.sw2-temp-<pid>-<n>` takes its place and is hard-linked, or renamed without
// replacing, to `path`; a kill during that write can leave it behind (it is never taken for a
// copy). On Windows: the same named file, created with CREATE_NEW, flushed and moved to
// `path` with MoveFileExW without MOVEFILE_REPLACE_EXISTING.
//
// Errors are IoErrors with the file handle's texts, named after `path`: "Invalid file name -
// <path>" for a missing folder, "File access denied", "Disk full"; nothing is left behind.
bool CreateNewFileWhole(const std::string& path, std::span<const std::uint8_t> bytes);

// The content of a new file, piece by piece: fills `buffer` with the next bytes and gives how
// many; 0 at the end. May raise; the new file is then not created.
using ContentSource = std::function<std::size_t(std::span<std::uint8_t> buffer)>;

// CreateNewFileWhole for content too large to hold at once (a copy of a file of any size): the
// same steps and errors, written a piece at a time.
bool CreateNewFileFrom(const std::string& path, const ContentSource& content);

// A second name for an existing file, which costs no copy of its bytes: gives the file that
// `existing` leads to (through any symbolic links: the file itself, never the link) the
// further name `path`, a hard link, when nothing has that name. Both names are then one file:
// a write through either reaches both, a replacement of one (a rename over it) leaves the
// other holding the old bytes.
//   kLinked       `path` now names the file; the folder is flushed
//   kNameTaken    an entry of that name exists; nothing was touched
//   kNotPossible  the system makes no hard link here (another file system, FAT, a file system
//                 or rights that refuse one, a file that is not a regular file): nothing was
//                 touched, the caller copies instead
enum class LinkOutcome { kLinked, kNameTaken, kNotPossible };
LinkOutcome LinkUnderNewName(const std::string& existing, const std::string& path);

}  // namespace sw2
