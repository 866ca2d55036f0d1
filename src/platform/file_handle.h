#pragma once
// One open file, moved through a byte at a time. Every operation checks its outcome at
// once and raises an IoError whose text names the cause:
//   missing file              "The specified file was not found"
//   missing folder on path    "Invalid file name - <path>"
//   not writable              "File access denied"   (also when the caller only reads)
//   read past the end         "Read beyond end of file"
//   position before the start "I/O error 131"
//   disk full                 "Disk full"
//   too many open files       "Too many open files"
//   anything else             "I/O error <errno>"
// The handle closes its file on every path; Close() reports a failing close.
#include <cstdint>
#include <string>

#include <vector>

#include "platform/errors.h"
#include "platform/file_stamp.h"

namespace sw2 {

class FileHandle {
 public:
  // Opens an existing file for reading and writing; never creates one.
  static FileHandle OpenExisting(const std::string& path);
  // Creates the file for reading and writing, emptying an existing one.
  static FileHandle Create(const std::string& path);

  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  void Seek(std::int64_t position);
  std::uint8_t ReadByte();
  void WriteByte(std::uint8_t value);
  std::int64_t Length() const;
  // Up to `count` bytes from `position` with as few reads as the system needs; fewer at the
  // end of the file. Does not move the handle's position.
  std::vector<std::uint8_t> ReadAt(std::int64_t position, std::size_t count);
  // Every byte of the file, from its start.
  std::vector<std::uint8_t> ReadAll();
  // The open file's identity, size and modification time.
  FileStamp Stamp() const;
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  FileHandle(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

// Error codes carried for causes that have no errno of their own.
inline constexpr int kReadBeyondEndCode = 100;
inline constexpr int kNegativeSeekCode = 131;

// The IoError for a failed system call on `path`, classified by `errnum`.
IoError MakeIoError(int errnum, const std::string& path);

}  // namespace sw2
