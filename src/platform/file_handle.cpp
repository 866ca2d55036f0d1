#include "platform/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <thread>
#include <utility>

#include "platform/errors.h"

namespace sw2 {
namespace {

bool ParentFolderExists(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return true;  // relative to the current folder
  return std::filesystem::is_directory(parent, ec);
}

int OpenOrThrow(const std::string& path, int flags) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EINTR) throw MakeIoError(errno, path);
  }
}

}  // namespace

IoError MakeIoError(int errnum, const std::string& path) {
  switch (errnum) {
    case ENOENT:
      if (!ParentFolderExists(path)) return IoError(3, "Invalid file name - " + path);
      return IoError(errnum, "The specified file was not found");
    case ENOTDIR:
      return IoError(3, "Invalid file name - " + path);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return IoError(errnum, "File access denied");
    case ENOSPC:
    case EDQUOT:
      return IoError(errnum, "Disk full");
    case EMFILE:
    case ENFILE:
      return IoError(errnum, "Too many open files");
    default:
      return IoError(errnum, "I/O error " + std::to_string(errnum));
  }
}

FileHandle FileHandle::OpenExisting(const std::string& path) {
  return FileHandle(OpenOrThrow(path, O_RDWR), path);
}

FileHandle FileHandle::OpenForReading(const std::string& path) {
  return FileHandle(OpenOrThrow(path, O_RDONLY), path);
}

std::optional<FileHandle> FileHandle::OpenIfPresent(const std::string& path, FileAccess access) {
  const int flags = (access == FileAccess::kReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  for (;;) {
    const int fd = ::open(path.c_str(), flags);
    if (fd >= 0) return FileHandle(fd, path);
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    if (errno != EINTR) throw MakeIoError(errno, path);
  }
}

FileHandle FileHandle::Create(const std::string& path) {
  return FileHandle(OpenOrThrow(path, O_RDWR | O_CREAT | O_TRUNC), path);
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileHandle::IsOpen() const { return fd_ >= 0; }

void FileHandle::Seek(std::int64_t position) {
  if (position < 0) throw IoError(kNegativeSeekCode, "I/O error 131");
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) throw MakeIoError(errno, path_);
}

std::uint8_t FileHandle::ReadByte() {
  std::uint8_t value = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, &value, 1);
    if (n == 1) return value;
    if (n == 0) throw IoError(kReadBeyondEndCode, "Read beyond end of file");
    if (errno != EINTR) throw MakeIoError(errno, path_);
  }
}

void FileHandle::WriteByte(std::uint8_t value) {
  for (;;) {
    const ssize_t n = ::write(fd_, &value, 1);
    if (n == 1) return;
    // A write of one byte that stores nothing means the device has no room left.
    if (n == 0) throw MakeIoError(ENOSPC, path_);
    if (errno != EINTR) throw MakeIoError(errno, path_);
  }
}

std::int64_t FileHandle::Length() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw MakeIoError(errno, path_);
  return static_cast<std::int64_t>(info.st_size);
}

std::size_t FileHandle::ReadInto(std::int64_t position, std::span<std::uint8_t> buffer) {
  if (position < 0) throw IoError(kNegativeSeekCode, "I/O error 131");
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::pread(fd_, buffer.data() + done, buffer.size() - done,
                              static_cast<off_t>(position + static_cast<std::int64_t>(done)));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw MakeIoError(errno, path_);
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

FileStamp FileHandle::Stamp() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw MakeIoError(errno, path_);
  return StampFromStat(info);
}

FileHandle::OtherWriters FileHandle::WaitForOtherWriters(std::chrono::milliseconds patience) {
  // A read lease is granted only while no descriptor has the file open for writing, our own
  // included, and only on one open for reading: this handle reads only from now on. (A write
  // lease would wait for readers too, such as a file manager looking at the file.)
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  const int reader = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
  if (reader < 0) return OtherWriters::kUnknown;
  const bool swapped = ::dup3(reader, fd_, O_CLOEXEC) >= 0;
  ::close(reader);
  if (!swapped) return OtherWriters::kUnknown;
  // A lease that another open breaks is told by a signal, SIGIO unless set otherwise, which
  // would end the process; SIGURG is ignored unless a program asks for it.
  if (::fcntl(fd_, F_SETSIG, SIGURG) != 0) return OtherWriters::kUnknown;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::fcntl(fd_, F_SETLEASE, F_RDLCK) == 0) {
      ::fcntl(fd_, F_SETLEASE, F_UNLCK);
      return OtherWriters::kNone;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EBUSY) return OtherWriters::kUnknown;
    if (std::chrono::steady_clock::now() >= deadline) return OtherWriters::kStillOpen;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void FileHandle::LetGoForRename() {}  // a rename over an open file is fine here

void FileHandle::TakeBackAfterRename(bool) {}

void FileHandle::Close() {
  const int fd = std::exchange(fd_, -1);
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) throw MakeIoError(errno, path_);
}

}  // namespace sw2
