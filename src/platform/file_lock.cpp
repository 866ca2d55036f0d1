#include "platform/file_lock.h"

#include <fcntl.h>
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

std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Byte 0 of the lock file, the byte the Windows programs lock too.
int TryLock(int fd) {
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

std::string FileLock::LockFileName(std::string_view name) { return std::string(name) + ".sw2-lock"; }

std::optional<FileLock> FileLock::Acquire(const std::string& file, std::chrono::milliseconds patience) {
  auto [folder, name] = SplitPath(FollowLinks(file));
  if (name.empty()) throw MakeIoError(EISDIR, file);
  const std::string lockPath = (folder == "/" ? "/" : folder + "/") + LockFileName(name);
  FileLock lock(std::move(folder), std::move(name));
  // O_NONBLOCK: a FIFO planted under the name must not hold the open up; it is refused below.
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  for (;;) {
    lock.fd_ = ::open(lockPath.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (lock.fd_ >= 0) {
      // Whoever changes the savegame next (another user, or the Windows program under Wine run
      // as another user) must be able to take the lock: the empty file is writable for all. Its
      // content is never read, and a lock can be held through any open of it anyway.
      ::fchmod(lock.fd_, 0666);
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EEXIST) throw MakeIoError(errno == ENOENT ? ENOTDIR : errno, file);
    lock.fd_ = ::open(lockPath.c_str(), kFlags);
    if (lock.fd_ >= 0) break;
    if (errno == EINTR || errno == ENOENT) continue;  // ENOENT: removed between the two opens
    throw MakeIoError(errno == ELOOP ? EACCES : errno, file);
  }
  struct stat info {};
  if (::fstat(lock.fd_, &info) != 0) throw MakeIoError(errno, file);
  if (!S_ISREG(info.st_mode)) throw MakeIoError(EACCES, file);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const int error = TryLock(lock.fd_);
    if (error == 0) return lock;
    if (error == ENOLCK || error == EINVAL || error == EOPNOTSUPP) {
      ::close(std::exchange(lock.fd_, -1));  // no lock to take here (see the header)
      return lock;
    }
    if (error != EAGAIN && error != EACCES) throw MakeIoError(error, file);
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void FileLock::Release() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));  // closing the only descriptor releases the lock
}

FileLock::FileLock(FileLock&& other) noexcept
    : folder_(std::move(other.folder_)), name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    folder_ = std::move(other.folder_);
    name_ = std::move(other.name_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() { Release(); }

}  // namespace sw2
