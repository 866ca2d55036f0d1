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

namespace sw2 {
namespace {

// The file a chain of symbolic links ends at, also when it does not exist yet.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string destination(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), destination.data(), destination.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= destination.size()) return path;
    destination.resize(static_cast<std::size_t>(length));
    if (destination.front() != '/') {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) destination = path.substr(0, slash + 1) + destination;
    }
    path = std::move(destination);
  }
  return path;
}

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
    throw MakeIoError(errno == ENOENT ? ENOTDIR : errno, file);
  }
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
