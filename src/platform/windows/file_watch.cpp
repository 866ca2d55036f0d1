#include "platform/file_watch.h"

#include <windows.h>

#include "platform/errors.h"
#include "platform/path_text.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

FileWatch::FileWatch(const std::string& path) {
  folder_ = FolderOf(path);
  name_ = path.substr(folder_.size());
  if (folder_.empty()) folder_ = ".\\";
  // A change notification tells no names: every change of an entry's name, size or last write
  // in the folder counts, and the caller looks at the file itself.
  const HANDLE handle = ::FindFirstChangeNotificationW(
      windows::Widen(folder_).c_str(), FALSE,
      FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    throw IoError(static_cast<int>(error), "Unable to watch " + folder_ + ": Windows error " + std::to_string(error));
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
}

FileWatch::~FileWatch() {
  if (handle_ != -1) ::FindCloseChangeNotification(Native(handle_));
}

std::intptr_t FileWatch::WaitHandle() const { return handle_; }

bool FileWatch::TakeNotifications() {
  bool changed = false;
  while (::WaitForSingleObject(Native(handle_), 0) == WAIT_OBJECT_0) {
    changed = true;
    if (!::FindNextChangeNotification(Native(handle_))) break;
  }
  return changed;
}

bool FileWatch::WaitForChange(std::chrono::milliseconds timeout) {
  if (::WaitForSingleObject(Native(handle_), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return false;
  return TakeNotifications();
}

}  // namespace sw2
