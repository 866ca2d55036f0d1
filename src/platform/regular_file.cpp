/*
 * Reads a regular file into memory under a byte limit. The file is opened first, and its type and
 * size are then taken from the descriptor rather than the path, so the checks hold for the very
 * file that is read. That size can reject the file early and sets the first buffer, but the read
 * loop finds the real end.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/errors.h"
#include "platform/file_handle.h"

namespace sw2 {

RegularFileContent ReadRegularFile(const std::string& path, std::int64_t maxBytes, LinkAtName links) {
  const int fd = ::open(path.c_str(),
                        O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == LinkAtName::kRefuse ? O_NOFOLLOW : 0));
  if (fd < 0) {
    // O_NOFOLLOW on a link gives ELOOP: a link is not a file we read.
    if (errno == ELOOP) throw IoError(ELOOP, "Not a regular file");
    throw MakeIoError(errno, path);
  }
  // Closes the descriptor on every return and throw below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw MakeIoError(errno, path);
  if (!S_ISREG(info.st_mode)) throw IoError(EINVAL, "Not a regular file");
  RegularFileContent content;
  content.size = static_cast<std::int64_t>(info.st_size);
  if (content.size > maxBytes) {
    content.tooLarge = true;
    return content;
  }
  // Read to the end, but never past the bound: the file may grow while it is read.
  content.bytes.resize(static_cast<std::size_t>(content.size));
  std::size_t got = 0;
  for (;;) {
    // With maxBytes 100 and 100 bytes read, a one-byte probe tells a file that ends there from one
    // that has grown. Below the limit the buffer grows by at most 65536 bytes and reading goes on.
    if (got == content.bytes.size()) {
      if (static_cast<std::int64_t>(got) >= maxBytes) {
        std::uint8_t probe;
        const ssize_t more = ::read(fd, &probe, 1);
        if (more > 0) {
          content.size = static_cast<std::int64_t>(got) + 1;
          content.tooLarge = true;
          content.bytes.clear();
          return content;
        }
        if (more < 0 && errno == EINTR) continue;
        if (more < 0) throw MakeIoError(errno, path);
        break;
      }
      content.bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(maxBytes), got + 65536));
    }
    const ssize_t n = ::read(fd, content.bytes.data() + got, content.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw MakeIoError(errno, path);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Cuts off the unfilled tail, left when the file shrank or the last growth met its end.
  content.bytes.resize(got);
  content.size = static_cast<std::int64_t>(got);
  return content;
}

}  // namespace sw2
