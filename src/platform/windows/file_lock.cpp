/*
 * Keeps programs from working on the same file at once by locking the first byte of a companion
 * file beside it, which is created when missing and stays on disk after release. Acquire resolves
 * the path, opens the companion and polls for the byte until it is free or the patience runs out.
 * The open handle is the lock: moving a FileLock hands it over and leaves the source empty, and
 * Release or the destructor ends it.
 */
#include "platform/file_lock.h"

#include <windows.h>

#include <thread>
#include <utility>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/windows/wide_text.h"

namespace sw2 {

std::string FileLock::LockFileName(std::string_view name) { return std::string(name) + ".sw2-lock"; }

std::optional<FileLock> FileLock::Acquire(const std::string& file, std::chrono::milliseconds patience) {
  const std::wstring full = windows::FullPath(windows::Widen(file));
  if (full.empty()) throw MakeIoError(ERROR_PATH_NOT_FOUND, file);
  const std::size_t split = full.find_last_of(L"\\/");
  // A path that ends in a delimiter, such as "C:\", leaves no file name to build the lock file's
  // name from.
  if (split == std::wstring::npos || split + 1 == full.size()) throw MakeIoError(ERROR_ACCESS_DENIED, file);
  const std::string name = windows::Narrow(full.substr(split + 1));
  FileLock lock(windows::Narrow(full.substr(0, split + 1)), name);
  const std::wstring lockPath = full.substr(0, split + 1) + windows::Widen(LockFileName(name));
  // Shared with every other opener: the lock is the byte range, not the handle.
  const HANDLE handle = ::CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    throw MakeIoError(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : static_cast<int>(error), file);
  }
  // Owned by the lock object from here on, so the throws and the empty return below close it
  // through the destructor.
  lock.handle_ = handle;
  BY_HANDLE_FILE_INFORMATION info{};
  // The open did not follow links, so a link standing under the lock file's name shows up here and
  // is refused.
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    throw MakeIoError(ERROR_ACCESS_DENIED, file);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    OVERLAPPED byteZero{};
    if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &byteZero)) return lock;
    const DWORD error = ::GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) throw MakeIoError(static_cast<int>(error), file);
    // Checked only after an attempt, so a patience of zero still tries once.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void FileLock::Release() {
  // Closing the handle releases its locks.
  if (handle_ != nullptr) ::CloseHandle(std::exchange(handle_, nullptr));
}

FileLock::FileLock(FileLock&& other) noexcept
    : folder_(std::move(other.folder_)), name_(std::move(other.name_)), handle_(std::exchange(other.handle_, nullptr)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far must go first, or its handle would be overwritten and stay open.
    Release();
    folder_ = std::move(other.folder_);
    name_ = std::move(other.name_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

FileLock::~FileLock() { Release(); }

}  // namespace sw2
