#include "savegame/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "savegame/slot_record.h"

namespace sw2::detail {
namespace {

// Closes a descriptor on every path out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// The rename is only as durable as the folder entry that records it; a failure here cannot
// undo the replacement any more, so it is not reported as a failure of it.
void FlushFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  const Descriptor fd(OpenRetrying(folder, O_RDONLY | O_DIRECTORY));
  if (fd.get() >= 0) ::fsync(fd.get());
}

std::atomic<unsigned> temporaryCounter{0};

}  // namespace

Bytes ReadRecord(FileHandle& file, std::int64_t position) {
  file.Seek(position);
  Bytes record(SlotRecordSize);
  for (auto& b : record) b = file.ReadByte();
  return record;
}

Bytes ReadWholeFile(const std::string& path) {
  const Descriptor fd(OpenRetrying(path, O_RDONLY));
  if (fd.get() < 0) throw MakeIoError(errno, path);
  Bytes content;
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return content;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw MakeIoError(errno, path);
    }
    content.insert(content.end(), buffer, buffer + n);
  }
}

void TruncateFile(const std::string& path, std::int64_t length) {
  while (::truncate(path.c_str(), static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) throw MakeIoError(errno, path);
  }
}

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    const std::filesystem::path resolved = std::filesystem::canonical(target_, ec);
    if (!ec) target_ = resolved.string();
  }
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      file_.emplace(FileHandle::Create(target_));
      return;
    }
    // Refuse what an in-place rewrite would refuse: a rename needs only the folder's permission,
    // and a read-only file is the user's way of saying it must not change.
    FileHandle::OpenExisting(target_).Close();
    mode_ = info.st_mode & 07777;
  }
  for (;;) {
    std::string candidate = target_ + ".sw2-temp-" + std::to_string(::getpid()) + "-" +
                            std::to_string(temporaryCounter.fetch_add(1));
    const int fd = OpenRetrying(candidate, O_RDWR | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;  // someone else's file: never touch it, take the next name
      // Named after the target: the temporary name is ours, the user knows only the target.
      throw MakeIoError(errno, target_);
    }
    ::close(fd);
    temporary_ = std::move(candidate);
    break;
  }
  try {
    file_.emplace(FileHandle::OpenExisting(temporary_));
  } catch (...) {
    ::unlink(temporary_.c_str());
    throw;
  }
}

ReplacementFile::~ReplacementFile() {
  file_.reset();
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void ReplacementFile::Write(const Bytes& bytes) {
  for (const std::uint8_t b : bytes) file_->WriteByte(b);
}

void ReplacementFile::Commit() {
  file_->Close();
  if (temporary_.empty()) {
    committed_ = true;
    return;
  }
  if (mode_ && ::chmod(temporary_.c_str(), *mode_) != 0) throw MakeIoError(errno, target_);
  {
    const Descriptor fd(OpenRetrying(temporary_, O_RDONLY));
    if (fd.get() < 0) throw MakeIoError(errno, target_);
    while (::fsync(fd.get()) != 0) {
      if (errno != EINTR) throw MakeIoError(errno, target_);
    }
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) throw MakeIoError(errno, target_);
  committed_ = true;
  FlushFolderOf(target_);
}

void ReplaceFile(const std::string& target, const Bytes& bytes) {
  ReplacementFile file(target);
  file.Write(bytes);
  file.Commit();
}

void CopyFile(const std::string& source, const std::string& target) {
  ReplaceFile(target, ReadWholeFile(source));
}

std::string TimeStampText(const LocalDateTime& time) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  return text;
}

}  // namespace sw2::detail
