#pragma once
// Noticing that another program wrote a file, without reading it over and over: the game
// appends a record to its savegame after every race, and a restore or a copy may replace it
// whole. The folder is watched rather than the file, because a file replaced by a rename is
// a new file that a watch on the old one would never see.
//
// A window waits for the watch in its own event loop (Qt: a socket notifier on WaitHandle();
// Win32: MsgWaitForMultipleObjects on it) and then calls TakeNotifications(); a command line
// calls WaitForChange(). A notification only says that something may have changed: the
// caller compares what it read before with the file as it is now (our own writes notify too).
#include <chrono>
#include <cstdint>
#include <string>

namespace sw2 {

class FileWatch {
 public:
  // Watches the folder of `path` for anything done to an entry of the file's name, letter case
  // aside (savedgames.ars is the game's DATA/SAVEDGAMES.ARS): written, appended, created,
  // replaced by a rename, removed. The file need not exist. Raises an IoError
  // "Unable to watch <folder>: <reason>" when the folder cannot be watched (missing, no
  // permission, the system's limit of watches reached).
  explicit FileWatch(const std::string& path);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // What an event loop waits on: on Linux a file descriptor that becomes readable, on Windows
  // a change-notification HANDLE that becomes signalled.
  std::intptr_t WaitHandle() const;

  // Takes every notification that has arrived, without waiting, and re-arms the watch: true
  // when one of them may concern the file (on Windows any change in the folder counts).
  bool TakeNotifications();

  // Waits up to `timeout` for a notification that may concern the file; true when one came.
  bool WaitForChange(std::chrono::milliseconds timeout);

 private:
  std::string folder_;
  std::string name_;
  std::intptr_t handle_ = -1;
};

}  // namespace sw2
