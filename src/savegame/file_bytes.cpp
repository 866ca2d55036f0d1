#include "savegame/file_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "savegame/slot_record.h"

namespace sw2::detail {

Bytes ReadWholeFile(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw MakeIoError(errno, path);
  Bytes content;
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw MakeIoError(error, path);
    }
    content.insert(content.end(), buffer, buffer + n);
  }
  ::close(fd);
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
