/*
 * Reads a savegame whole within the size bound, copies one over a target whose file type allows
 * it, and formats the stamp text.
 */
#include "savegame/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/path_text.h"
#include "savegame/savegame_store.h"

#include "savegame/slot_record.h"

namespace sw2::detail {

Bytes ReadWholeFile(const std::string& path) {
  FileHandle file = FileHandle::OpenForReading(path);
  Bytes content = ReadBoundedSavegame(file);
  file.Close();
  return content;
}

void CopyFile(const std::string& source, const std::string& target) {
  // Checked before the source is read, so a FIFO under the name never holds the program up.
  std::error_code ec;
  // Looks at a link itself, not at what it points to. A status that cannot be determined gives
  // none of the three accepted types, so the copy is refused.
  const std::filesystem::file_type type = std::filesystem::symlink_status(PathFromUtf8(target), ec).type();
  if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular &&
      type != std::filesystem::file_type::symlink)
    throw IoError(EEXIST, "Not a regular file: " + target);
  // The source is read completely before the replacement starts, so a failed read leaves the
  // target untouched.
  ReplaceFileWhole(target, ReadWholeFile(source), LinkPolicy::kReplaceLink);
}

std::string TimeStampText(const LocalDateTime& time) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  return text;
}

}  // namespace sw2::detail
