#include "platform/file_lock.h"

#include <windows.h>

#include <thread>
#include <utility>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

Error NotAPlainFile(const std::string& lockPath) {
  return Error(lockPath + " is not a plain file; it was left alone");
}

}  // namespace

// Links are rare on Windows and the rename of the savegame follows them only when they lead
// to a file; the lock goes beside the name the program was given.
std::string FileLock::LockPathFor(const std::string& file) { return file + ".sw2-lock"; }

std::optional<FileLock> FileLock::Acquire(const std::string& file, std::chrono::milliseconds patience) {
  const std::string lockPath = LockPathFor(file);
  const std::wstring wide = windows::Widen(lockPath);
  // FILE_FLAG_OPEN_REPARSE_POINT: a link planted at the name is opened as itself, never
  // followed, and then refused below.
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      throw NotAPlainFile(lockPath);
    throw MakeIoError(static_cast<int>(error), lockPath);
  }
  FileLock lock(handle);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) throw MakeIoError(static_cast<int>(::GetLastError()), lockPath);
  if ((info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
      ::GetFileType(handle) != FILE_TYPE_DISK)
    throw NotAPlainFile(lockPath);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    OVERLAPPED firstByte{};
    if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &firstByte)) return lock;
    const DWORD error = ::GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) throw MakeIoError(static_cast<int>(error), lockPath);
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) ::CloseHandle(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

FileLock::~FileLock() {
  // Closing the handle releases its locks.
  if (handle_ != nullptr) ::CloseHandle(handle_);
}

}  // namespace sw2
