#pragma once
// Taking turns between our own processes on one file: two editors, the editor and the command
// line, or two scripts changing the same savegame must not both check it, build their change
// and replace it at once, or the later replacement drops the earlier one. Each holds an
// advisory lock from its check to its rename; the other waits, and refuses after a while.
//
// The lock is held on a lock file beside the locked file, `<file name>.sw2-lock` next to the
// file a chain of symbolic links ends at (so two paths to one file share one lock). The lock
// file is created when missing and then left for good: removing it while another process
// waits on it would let a third process lock a new file of that name at the same time.
// It is never opened through a link, nor when it is anything but a plain file (a planted
// link, a pipe or a folder at that name is refused and left alone), and nothing is ever
// written into it. Linux: flock() on the open file; Windows: LockFileEx on its first byte.
// Both are released by the system when the process ends, also when it is killed.
//
// The lock binds only programs that take it; the game takes none (see SavegameStore).
#include <chrono>
#include <optional>
#include <string>

namespace sw2 {

class FileLock {
 public:
  // The lock file's path for `file`: beside the file its symbolic links lead to.
  static std::string LockPathFor(const std::string& file);

  // Locks `file` for this process, waiting up to `patience` while another holder has it.
  // Gives nothing when the other holder kept it that long. Raises an IoError with the file
  // handle's texts, named after the lock file, when the lock file cannot be opened or created
  // (e.g. "File access denied" in a folder the user may not write), and an Error
  // ("<lock path> is not a plain file; it was left alone") when something else is at its name.
  static std::optional<FileLock> Acquire(const std::string& file, std::chrono::milliseconds patience);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();  // releases the lock; the lock file stays

 private:
#ifdef _WIN32
  explicit FileLock(void* handle) : handle_(handle) {}
  void* handle_ = nullptr;  // a HANDLE of the locked lock file
#else
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
#endif
};

}  // namespace sw2
