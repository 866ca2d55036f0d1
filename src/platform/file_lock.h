#pragma once
// Taking turns between our own processes on one file: two editors, the editor and the command
// line, or two scripts changing the same savegame must not both check it, build their change
// and replace it at once, or the later replacement drops the earlier one. Each holds this lock
// from its check to its rename; the other waits, and refuses after a while.
//
// The Linux and the Windows programs honour the same lock, also when the Windows one runs under
// Wine or Proton on the same files: the lock is a byte-range lock on byte 0 of a lock file
// beside the locked file, `<file name>.sw2-lock`, created on first use and never removed (it
// holds nothing; a lock file that is removed while held would let the next writer in).
// - Linux: an open file description lock (fcntl F_OFD_SETLK), which conflicts with the POSIX
//   record locks that Wine's server takes for the Windows programs' LockFileEx; flock() would
//   not. The file's symbolic links are followed first, so two paths to one file share one lock.
//   On a file system without record locks (ENOLCK) there is no lock to take: Acquire then gives
//   a lock that holds nothing, and our programs do not take turns there.
// - Windows: LockFileEx, exclusive, on the same byte of the same file.
// The lock file is opened without following a link at its name and must be a regular file.
// Both locks are released by the system when the process ends, also when it is killed.
//
// The lock binds only programs that take it; the game takes none (see SavegameStore).
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sw2 {

class FileLock {
 public:
  // Locks `file` for this process, waiting up to `patience` while another holder has it.
  // Gives nothing when the other holder kept it that long. Raises an IoError with the file
  // handle's texts, named after `file`, when the lock file cannot be opened or made (a missing
  // folder "Invalid file name - <file>", a folder the user may not write "File access denied").
  static std::optional<FileLock> Acquire(const std::string& file, std::chrono::milliseconds patience);

  // The name of the lock file beside a file of this name: "<name>.sw2-lock".
  static std::string LockFileName(std::string_view name);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();  // releases the lock

  // The folder of the locked file (after following its links on Linux) and its name there.
  const std::string& folder() const { return folder_; }
  const std::string& name() const { return name_; }

 private:
  FileLock(std::string folder, std::string name) : folder_(std::move(folder)), name_(std::move(name)) {}
  void Release();

  std::string folder_;
  std::string name_;
#ifdef _WIN32
  void* handle_ = nullptr;  // a HANDLE of the locked lock file
#else
  int fd_ = -1;  // the locked lock file; -1 where the file system has no lock to take
#endif
};

// Removes what killed writers left beside the file that `held` locks: the regular files named
// `<owner>.sw2-temp-<n>-<m>` for which `ownedByLockedFile(<owner>)` is true (the locked file's
// own name, or the names of files only ever written under this lock). Every writer of our
// programs makes such files only while it holds the lock, on either system, so while `held` is
// held each one found is a leftover, whichever process number its name carries. Links, folders
// and every other name are never touched. Best effort: what cannot be listed or removed stays
// until the next time.
void RemoveLeftoversUnderLock(const FileLock& held, const std::function<bool(std::string_view owner)>& ownedByLockedFile);

}  // namespace sw2
