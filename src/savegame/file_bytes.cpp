#include "savegame/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/new_file.h"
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

std::string CopyToFreshName(const std::string& source, const std::string& target) {
  // Names tried before giving up: a folder holding this many copies of one second was not
  // filled by the program.
  constexpr int kMostNames = 1000;
  FileHandle file = FileHandle::OpenForReading(source);
  // A regular file ends, whatever its size; anything else (a link to /dev/zero) is read only as
  // far as a savegame may go.
  std::error_code ec;
  std::optional<Bytes> bounded;
  if (!std::filesystem::is_regular_file(PathFromUtf8(source), ec)) bounded = ReadBoundedSavegame(file);
  for (int sequence = 1; sequence <= kMostNames; ++sequence) {
    const std::string name = sequence == 1 ? target : target + "-" + std::to_string(sequence);
    std::int64_t position = 0;
    const bool created = CreateNewFileFrom(name, [&](std::span<std::uint8_t> buffer) {
      const std::vector<std::uint8_t> piece =
          bounded ? Bytes(bounded->begin() + std::min<std::int64_t>(position, static_cast<std::int64_t>(bounded->size())),
                          bounded->begin() + std::min<std::int64_t>(position + static_cast<std::int64_t>(buffer.size()),
                                                                    static_cast<std::int64_t>(bounded->size())))
                  : file.ReadAt(position, buffer.size());
      std::copy(piece.begin(), piece.end(), buffer.begin());
      position += static_cast<std::int64_t>(piece.size());
      return piece.size();
    });
    if (created) return name;
  }
  throw Error("No free name for a copy of " + source);
}

std::string TimeStampText(const LocalDateTime& time) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  return text;
}

}  // namespace sw2::detail
