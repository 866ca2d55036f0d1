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

constexpr char kLockSuffix[] = ".sw2-lock";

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

Error NotAPlainFile(const std::string& lockPath) {
  return Error(lockPath + " is not a plain file; it was left alone");
}

int OpenLockFile(const std::string& lockPath) {
  // O_NOFOLLOW: a link planted at the name is refused, never followed; O_NONBLOCK: a pipe
  // there does not hang the open.
  constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  for (;;) {
    int fd = ::open(lockPath.c_str(), O_RDWR | kFlags, 0666);
    // Another user's lock file may be readable only; flock() needs no write access.
    if (fd < 0 && errno == EACCES) fd = ::open(lockPath.c_str(), O_RDONLY | kFlags, 0666);
    if (fd >= 0) return fd;
    if (errno == EINTR) continue;
    if (errno == ELOOP || errno == EISDIR) throw NotAPlainFile(lockPath);
    throw MakeIoError(errno, lockPath);
  }
}

}  // namespace

std::string FileLock::LockPathFor(const std::string& file) { return FollowLinks(file) + kLockSuffix; }

std::optional<FileLock> FileLock::Acquire(const std::string& file, std::chrono::milliseconds patience) {
  const std::string lockPath = LockPathFor(file);
  FileLock lock(OpenLockFile(lockPath));
  struct stat info {};
  if (::fstat(lock.fd_, &info) != 0) throw MakeIoError(errno, lockPath);
  if (!S_ISREG(info.st_mode)) throw NotAPlainFile(lockPath);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(lock.fd_, LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) throw MakeIoError(errno, lockPath);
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
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor of the open file releases its flock
}

}  // namespace sw2
