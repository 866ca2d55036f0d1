#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/atomic_file_testing.h"
#include "platform/file_handle.h"
#include "platform/process_and_links.h"

namespace sw2 {
namespace testing {
namespace {
std::atomic<TemporaryFiles> temporaryFiles{TemporaryFiles::kAsAvailable};
}  // namespace

void SetTemporaryFiles(TemporaryFiles mode) { temporaryFiles = mode; }

}  // namespace testing

namespace {

constexpr std::string_view kTemporaryMark = ".sw2-temp-";

std::atomic<unsigned> temporaryCounter{0};

int OpenAt(int folderFd, const char* name, int flags, mode_t mode = 0) {
  for (;;) {
    const int fd = ::openat(folderFd, name, flags | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

void CloseQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Folder and name of `path`; the folder of a bare name is ".".
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string NextTemporaryName(const std::string& name) {
  return name + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
         std::to_string(temporaryCounter.fetch_add(1));
}

// Writes all of `bytes` at the file's position; gives 0 or the errno of the failure.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // nothing stored for a non-empty write: the device is full
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target, LinkPolicy links) : target_(std::move(target)) {
  std::tie(folder_, name_) = SplitPath(links == LinkPolicy::kFollowLink ? FollowLinks(target_) : target_);
  if (name_.empty()) throw MakeIoError(EISDIR, target_);  // "folder/" names a folder, not a file
  folderFd_ = OpenAt(AT_FDCWD, folder_.c_str(), O_RDONLY | O_DIRECTORY);
  if (folderFd_ < 0) {
    const int error = errno;
    throw MakeIoError(error == ENOENT ? ENOTDIR : error, target_);
  }
  try {
    struct stat info {};
    if (::fstatat(folderFd_, name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISREG(info.st_mode)) {
        // Refuse what an in-place rewrite would refuse (see the header).
        int check = OpenAt(folderFd_, name_.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
        if (check < 0) throw MakeIoError(errno, target_);
        struct stat opened {};
        const bool known = ::fstat(check, &opened) == 0;
        CloseQuietly(check);
        if (known) old_ = Owner{opened.st_mode & 07777u, opened.st_uid, opened.st_gid};
      } else if (!S_ISLNK(info.st_mode)) {
        fd_ = OpenAt(folderFd_, name_.c_str(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_NOCTTY);
        if (fd_ < 0) throw MakeIoError(errno, target_);
        inPlace_ = true;
        return;
      }
      // A link under kReplaceLink (or a loop under kFollowLink) is replaced as an entry.
    } else if (errno != ENOENT) {
      throw MakeIoError(errno, target_);
    }

    // Until its mode is set, a new file for an existing one is the owner's only: the old file
    // may have been private, and a named temporary file can be seen in the folder.
    const mode_t creationMode = old_ ? 0600 : 0666;
    if (testing::temporaryFiles.load() != testing::TemporaryFiles::kNamedOnly) {
      fd_ = OpenAt(folderFd_, ".", O_TMPFILE | O_RDWR, creationMode);
      unnamed_ = fd_ >= 0;
    }
    for (int attempt = 0; fd_ < 0; ++attempt) {
      std::string candidate = NextTemporaryName(name_);
      fd_ = OpenAt(folderFd_, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, creationMode);
      if (fd_ >= 0) {
        temporary_ = std::move(candidate);
      } else if (errno != EEXIST || attempt >= 1000) {
        // EEXIST: someone else's file under that name; never touch it, take the next name.
        throw MakeIoError(errno, target_);
      }
    }
  } catch (...) {
    CloseQuietly(fd_);
    CloseQuietly(folderFd_);
    throw;
  }
}

ReplacementFile::~ReplacementFile() {
  CloseQuietly(fd_);
  if (!committed_ && !temporary_.empty()) ::unlinkat(folderFd_, temporary_.c_str(), 0);
  CloseQuietly(folderFd_);
}

void ReplacementFile::Write(std::span<const std::uint8_t> bytes) {
  flushed_ = false;
  if (const int error = WriteAll(fd_, bytes)) throw MakeIoError(error, target_);
}

void ReplacementFile::KeepOwnerAndMode() {
  if (!old_) return;
  struct stat now {};
  if (::fstat(fd_, &now) != 0) throw MakeIoError(errno, target_);
  // Before the mode: a change of owner clears the set-user-ID and set-group-ID bits.
  if ((now.st_uid != old_->uid || now.st_gid != old_->gid) && ::fchown(fd_, old_->uid, old_->gid) != 0) {
    // Not permitted for an ordinary user: try the group alone, then keep the user's own.
    if (errno != EPERM && errno != EINVAL) throw MakeIoError(errno, target_);
    if (::fchown(fd_, static_cast<uid_t>(-1), old_->gid) != 0) {
      // Not a member of that group either: the file keeps the user's own group.
    }
  }
  if (::fchmod(fd_, old_->mode) != 0) throw MakeIoError(errno, target_);
}

void ReplacementFile::FlushContent() {
  while (::fsync(fd_) != 0) {
    if (errno != EINTR) throw MakeIoError(errno, target_);
  }
}

// Gives the unnamed file a fresh name beside the target, from where the rename takes it.
void ReplacementFile::LinkUnderTemporaryName() {
  const bool linkable = testing::temporaryFiles.load() != testing::TemporaryFiles::kUnnamedNotLinkable;
  const std::string viaProc = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; linkable && attempt < 1000; ++attempt) {
    std::string candidate = NextTemporaryName(name_);
    // Without privileges older kernels refuse AT_EMPTY_PATH; the /proc name does the same.
    if (::linkat(fd_, "", folderFd_, candidate.c_str(), AT_EMPTY_PATH) == 0 ||
        (errno != EEXIST &&
         ::linkat(AT_FDCWD, viaProc.c_str(), folderFd_, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
      temporary_ = std::move(candidate);
      unnamed_ = false;
      return;
    }
    if (errno != EEXIST) break;
  }
  MoveIntoNamedFile();
}

// Where an unnamed file cannot be linked, its content goes into a named one after all.
void ReplacementFile::MoveIntoNamedFile() {
  const int unnamed = std::exchange(fd_, -1);
  unnamed_ = false;
  try {
    for (int attempt = 0; fd_ < 0; ++attempt) {
      std::string candidate = NextTemporaryName(name_);
      fd_ = OpenAt(folderFd_, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, old_ ? 0600 : 0666);
      if (fd_ >= 0) {
        temporary_ = std::move(candidate);
      } else if (errno != EEXIST || attempt >= 1000) {
        throw MakeIoError(errno, target_);
      }
    }
    std::vector<std::uint8_t> buffer(256 * 1024);
    for (off_t offset = 0;;) {
      const ssize_t n = ::pread(unnamed, buffer.data(), buffer.size(), offset);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw MakeIoError(errno, target_);
      if (n == 0) break;
      Write(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
      offset += n;
    }
  } catch (...) {
    ::close(unnamed);
    throw;
  }
  ::close(unnamed);
  KeepOwnerAndMode();
  FlushContent();
}

FileStamp ReplacementFile::Flush() {
  if (!inPlace_) {
    KeepOwnerAndMode();
    FlushContent();
    if (unnamed_) LinkUnderTemporaryName();
    flushed_ = true;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw MakeIoError(errno, target_);
  return StampFromStat(info);
}

bool ReplacementFile::TryCommit() {
  Commit();
  return true;
}

void ReplacementFile::Commit() {
  if (inPlace_) {
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) throw MakeIoError(errno, target_);
    committed_ = true;
    return;
  }
  if (!flushed_) Flush();
  if (::renameat(folderFd_, temporary_.c_str(), folderFd_, name_.c_str()) != 0) throw MakeIoError(errno, target_);
  committed_ = true;
  CloseQuietly(fd_);
  // The rename is only as durable as the folder entry that records it; a failure here cannot
  // undo the replacement any more, so it is not reported as a failure of it.
  ::fsync(folderFd_);
}

}  // namespace sw2
