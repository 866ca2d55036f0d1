#pragma once
// Taking turns between our own processes on one file: two editors, the editor and the command
// line, or two scripts changing the same savegame must not both check it, build their change
// and replace it at once, or the later replacement drops the earlier one. Each holds this lock
// from its check to its rename; the other waits, and refuses after a while.
//
// The lock leaves no file behind and opens nothing at a name someone could plant a link at:
// - Linux: flock() on the folder that holds the file (after following the file's symbolic
//   links, so two paths to one file share one lock); every file in that folder shares it.
//   On a file system that has no flock for folders (NFS mounts emulate it with record locks,
//   which need a file open for writing) there is no lock to take: Acquire then gives a lock
//   that holds nothing, and our programs do not take turns there.
// - Windows: a named mutex of the session, named after the file's full path in upper case.
// Both are released by the system when the process ends, also when it is killed.
//
// The lock binds only programs that take it; the game takes none (see SavegameStore).
#include <chrono>
#include <optional>
#include <string>

namespace sw2 {

class FileLock {
 public:
  // Locks `file` for this process, waiting up to `patience` while another holder has it.
  // Gives nothing when the other holder kept it that long. Raises an IoError with the file
  // handle's texts, named after `file`, when its folder cannot be opened (a missing folder
  // "Invalid file name - <file>").
  static std::optional<FileLock> Acquire(const std::string& file, std::chrono::milliseconds patience);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();  // releases the lock

 private:
#ifdef _WIN32
  explicit FileLock(void* mutex) : mutex_(mutex) {}
  void* mutex_ = nullptr;  // a HANDLE of the owned mutex
#else
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;  // the locked folder; -1 where the file system has no lock to take
#endif
};

}  // namespace sw2
