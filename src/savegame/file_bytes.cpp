#include "savegame/file_bytes.h"

#include <cstdio>

#include "platform/file_handle.h"

#include "savegame/slot_record.h"

namespace sw2::detail {

Bytes ReadWholeFile(const std::string& path) {
  FileHandle file = FileHandle::OpenForReading(path);
  Bytes content = file.ReadAll();
  file.Close();
  return content;
}

void CopyFile(const std::string& source, const std::string& target) {
  ReplaceFileWhole(target, ReadWholeFile(source), LinkPolicy::kReplaceLink);
}

std::string TimeStampText(const LocalDateTime& time) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  return text;
}

}  // namespace sw2::detail
