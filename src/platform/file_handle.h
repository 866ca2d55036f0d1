#pragma once
// One open file, moved through a byte at a time. Every operation checks its outcome at
// once and raises an IoError whose text names the cause:
//   missing file              "The specified file was not found"
//   missing folder on path    "Invalid file name - <path>"
//   not writable              "File access denied"   (also when the caller only reads, and
//                             on Windows when another program holds the file unshared)
//   read past the end         "Read beyond end of file"
//   position before the start "I/O error 131"
//   disk full                 "Disk full"
//   too many open files       "Too many open files"
//   anything else             "I/O error <code>"     (errno; on Windows the Windows code)
// The handle closes its file on every path; Close() reports a failing close.
//
// Paths are UTF-8 text on every system; on Windows they reach the system as UTF-16, so any
// name a player can give a folder works ("C:\Spiele\Jürgen\").
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file_stamp.h"

namespace sw2 {

enum class FileAccess { kReadWrite, kReadOnly };

class FileHandle {
 public:
  // Opens an existing file for reading and writing; never creates one.
  static FileHandle OpenExisting(const std::string& path);
  // Opens an existing file for reading only: for copying a file the user made read-only.
  static FileHandle OpenForReading(const std::string& path);
  // Opens as OpenExisting (kReadWrite) or OpenForReading (kReadOnly) would, but gives nothing
  // when the file, or a folder on its path, does not exist. Every other failure raises.
  static std::optional<FileHandle> OpenIfPresent(const std::string& path, FileAccess access);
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
  // ReadAt into `buffer`: fills it from `position` and gives how many bytes it holds, fewer
  // only at the end of the file.
  std::size_t ReadInto(std::int64_t position, std::span<std::uint8_t> buffer);
  // Every byte of the file, from its start.
  std::vector<std::uint8_t> ReadAll();
  // The open file's identity, size and modification time.
  FileStamp Stamp() const;

  // After this file was renamed away or replaced, whether another program may still write to
  // it: waits up to `patience` for every other open of it for writing to be closed.
  // kNone: no other open can write it any more (its name leads elsewhere now, so nothing new
  // can reach it by name either); kStillOpen: another program kept it open for writing all
  // that time; kUnknown: the system cannot tell (Linux: a file system or a file owner that
  // allows no lease, or no /proc). Linux asks for a read lease, which the kernel grants only
  // while no descriptor has the file open for writing, and gives it back at once; for that the
  // handle is opened again for reading only, and can no longer write. On Windows the
  // answer is kNone: a program that holds a file open without letting it be renamed (as the
  // C runtime's fopen does) keeps a rename over it from happening at all.
  enum class OtherWriters { kNone, kStillOpen, kUnknown };
  OtherWriters WaitForOtherWriters(std::chrono::milliseconds patience);

  // Around a rename of another file over this file's name, so that it can still be looked at
  // afterwards. Linux keeps the descriptor: both calls do nothing. Windows closes the handle
  // first (Wine refuses to replace a file that is open at all, Windows one that is not shared
  // for deletion) and keeps the file reachable through a hard link beside it,
  // `<name>.sw2-temp-<pid>-<n>`, through which TakeBackAfterRename opens it again for reading;
  // the link is removed when the handle is closed or destroyed (one a killed process left is
  // debris the next replacement there removes). Where no hard link can be made (FAT), the
  // handle opens the file by its name again when the rename failed, and stays closed when it
  // succeeded (IsOpen() is false): the old file can then not be looked at any more.
  void LetGoForRename();
  void TakeBackAfterRename(bool renamed);
  void Close();
  bool IsOpen() const;
  const std::string& path() const { return path_; }

 private:
#ifdef _WIN32
  FileHandle(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void RemoveLink();
  void* handle_ = nullptr;  // a Windows HANDLE; null once closed
  std::wstring link_;       // the hard link that keeps the file reachable, once there is one
#else
  FileHandle(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
#endif
  std::string path_;
};

// Error codes carried for causes that have no system code of their own.
inline constexpr int kReadBeyondEndCode = 100;
inline constexpr int kNegativeSeekCode = 131;

// The IoError for a failed system call on `path`, classified by `errnum`: an errno value on
// Linux, a Windows error code (GetLastError) on Windows.
IoError MakeIoError(int errnum, const std::string& path);

}  // namespace sw2
