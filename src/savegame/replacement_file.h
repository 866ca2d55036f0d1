#pragma once
// Internal to src/savegame: the byte copying and the write-beside-then-rename step that the
// whole-slot operations, the backup and the automatic copies share, so that a file the user
// already has is only ever swapped whole for a complete new one, never overwritten in place.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// The new content of a file, built under a temporary name in the target's own folder and put
// in the target's place by Commit() with one rename: until then the target keeps every old
// byte, and if anything fails (or Commit() is never reached) the temporary file is removed.
//
// The target is checked first the way an in-place rewrite would be: an existing target that
// the user may not write fails with "File access denied", a missing folder with
// "Invalid file name - <target>". The new file takes the permission bits of the file it
// replaces. A symbolic link is followed, so the file it points to is replaced, not the link.
// A target that is no regular file (a device such as /dev/full) cannot be swapped by a rename
// and is written in place instead.
class ReplacementFile {
 public:
  explicit ReplacementFile(std::string target);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  void Write(const Bytes& bytes);
  // Flushes the new content to the disk and renames it over the target.
  void Commit();

 private:
  std::string target_;
  std::string temporary_;  // empty when writing in place
  std::optional<FileHandle> file_;
  std::optional<unsigned> mode_;  // permission bits of the file being replaced
  bool committed_ = false;
};

// Replaces (or creates) `target` with exactly `bytes`, all or nothing.
void ReplaceFile(const std::string& target, const Bytes& bytes);

// Copies `source` to `target` byte for byte, replacing `target` all or nothing.
void CopyFile(const std::string& source, const std::string& target);

// "yyyymmdd-hhnnss", zero-padded on the 24-hour clock: the stamp in backup names.
std::string TimeStampText(const LocalDateTime& time);

}  // namespace sw2::detail
