/*
 * Creates files that appear under their final name only once complete. CreateNewFileFrom pulls the
 * content into an unnamed file, flushes it and links it into the folder; where that cannot be
 * done, CreateThroughNamedFile writes a temporary file and NameWithoutReplacing passes the name
 * on. On both routes the content is flushed before the naming and the folder after it.
 * LinkUnderNewName shares only the folder flush.
 */
#include "platform/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>
#include <cerrno>

#include "platform/errors.h"
#include "platform/file_handle.h"

namespace sw2 {
namespace {

// Closes on every way out, exceptions included; -1 means nothing is open.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// "a/b.ars" gives "a", "/b.ars" gives "/" and a bare "b.ars" gives ".", so the result can be
// opened as a folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw MakeIoError(errno, path);
    // Nothing written without an error counts as a full disk; trying again could loop forever.
    if (n == 0) throw MakeIoError(ENOSPC, path);
    done += static_cast<std::size_t>(n);
  }
}

void WriteAllAndFlush(int fd, const ContentSource& content, const std::string& path) {
  std::vector<std::uint8_t> buffer(1 << 20);
  for (;;) {
    const std::size_t n = content(buffer);
    if (n == 0) break;
    WriteAll(fd, std::span<const std::uint8_t>(buffer.data(), n), path);
  }
  if (::fsync(fd) != 0) throw MakeIoError(errno, path);
}

// Flushing a file does not cover its entry in the folder, so a new name needs this flush of its
// own.
void FlushFolder(const std::string& folder) {
  Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);  // best effort: the file itself is already on the disk
}

// Gives the named file `temporary` the name `path` unless that is taken: a hard link, or where
// the file system has none, a rename that does not replace.
bool NameWithoutReplacing(const std::string& temporary, const std::string& path) {
  if (::link(temporary.c_str(), path.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  const int linkError = errno;
  // Only these errors are taken to mean that hard links are not available here; any other one ends
  // the attempt.
  if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != ENOSYS) throw MakeIoError(linkError, path);
#ifdef SYS_renameat2
  constexpr unsigned kRenameNoReplace = 1;
  if (::syscall(SYS_renameat2, AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), kRenameNoReplace) == 0) return true;
  if (errno == EEXIST) return false;
  throw MakeIoError(errno, path);
#else
  throw MakeIoError(linkError, path);
#endif
}

bool CreateThroughNamedFile(const std::string& path, const ContentSource& bytes) {
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  Descriptor file;
  for (;;) {
    // The process number separates processes, the counter threads and calls. If the name exists,
    // the next round tries the next number, -2 after -1.
    temporary = path + ".sw2-temp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    file.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.fd >= 0) break;
    if (errno != EEXIST) throw MakeIoError(errno, path);
  }
  try {
    WriteAllAndFlush(file.fd, bytes, path);
    if (!NameWithoutReplacing(temporary, path)) {
      ::unlink(temporary.c_str());
      return false;
    }
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  return true;
}

}  // namespace

LinkOutcome LinkUnderNewName(const std::string& existing, const std::string& path) {
  // Only a regular file: a link to a device or a FIFO would be no copy of anything.
  struct stat target {};
  if (::stat(existing.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return LinkOutcome::kNotPossible;
  if (::linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0)
    return errno == EEXIST ? LinkOutcome::kNameTaken : LinkOutcome::kNotPossible;
  FlushFolder(FolderOf(path));
  return LinkOutcome::kLinked;
}

bool CreateNewFileFrom(const std::string& path, const ContentSource& bytes) {
  // A name that is taken is left alone before anything is written.
  struct stat existing {};
  // lstat sees a dangling link as taken too. This is only an early way out: an entry made later is
  // caught by the naming step.
  if (::lstat(path.c_str(), &existing) == 0) return false;
  const std::string folder = FolderOf(path);
  bool created = false;
  // Opened for reading too, because the fallback below copies the content back out of this file.
  Descriptor file{::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666)};
  if (file.fd < 0) {
    // EISDIR comes from kernels that do not know O_TMPFILE and see a folder being opened for
    // writing.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw MakeIoError(errno, path);
    created = CreateThroughNamedFile(path, bytes);
  } else {
    WriteAllAndFlush(file.fd, bytes, path);
    const std::string procPath = "/proc/self/fd/" + std::to_string(file.fd);
    // The /proc entry is a link to the open file, so it has to be followed. ENOENT may also mean
    // that the folder has gone, hence the separate check of /proc/self/fd below.
    if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      created = true;
    } else if (errno == EEXIST) {
      return false;
    } else if (errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
      // No /proc to name the unnamed file through: its content goes into a named one.
      off_t offset = 0;
      // The source is already used up, so the bytes are read back from the unnamed file. pread
      // takes its own offset, as writing left the file position at the end; its 0 there ends the
      // copy.
      created = CreateThroughNamedFile(path, [&](std::span<std::uint8_t> buffer) -> std::size_t {
        for (;;) {
          const ssize_t n = ::pread(file.fd, buffer.data(), buffer.size(), offset);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) throw MakeIoError(errno, path);
          offset += n;
          return static_cast<std::size_t>(n);
        }
      });
    } else {
      throw MakeIoError(errno, path);
    }
  }
  if (created) FlushFolder(folder);
  return created;
}

}  // namespace sw2
