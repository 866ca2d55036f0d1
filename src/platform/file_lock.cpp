/*
 * Takes turns on a file through an exclusive flock on the descriptor of its folder. Acquire
 * follows links, opens the folder, then polls until the lock is granted, the deadline passes or an
 * error decides. The FileLock owns the descriptor; a move leaves -1 behind, so it is closed once.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/process_and_links.h"

namespace sw2 {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<FileLock> FileLock::Acquire(const std::string& file, std::chrono::milliseconds patience) {
  const std::string folder = FolderOf(FollowLinks(file));
  int fd = -1;
  for (;;) {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) break;
    if (errno == EINTR) continue;
    // The folder itself is missing here, and ENOTDIR makes MakeIoError report an invalid file name
    // without checking the parent.
    throw MakeIoError(errno == ENOENT ? ENOTDIR : errno, file);
  }
  // Owned from here on, so the throw and the timeout below close the descriptor.
  FileLock lock(fd);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(lock.fd_, LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno == EINTR) continue;
    if (errno == EBADF || errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) {
      ::close(std::exchange(lock.fd_, -1));  // no lock to take here (see the header)
      return lock;
    }
    if (errno != EWOULDBLOCK) throw MakeIoError(errno, file);
    // Checked after an attempt, so zero patience still tries once.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor of the open folder releases its flock
}

}  // namespace sw2
