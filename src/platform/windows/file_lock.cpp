/*
 * Makes processes of one login session take turns on a file by means of a named mutex whose name
 * comes from the file's full path. Acquire waits for the mutex and hands it over in a FileLock,
 * which releases and closes it when destroyed or overwritten. Windows ties ownership to the
 * waiting thread, so the lock must end on the thread that acquired it, and a second Acquire there
 * succeeds at once.
 */
#include "platform/file_lock.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

// The mutex's name: the full path in upper case, hashed, since a name may hold no backslash
// and no more than MAX_PATH characters.
std::wstring MutexName(const std::wstring& fullPath) {
  std::wstring upper = fullPath;
  if (!upper.empty()) ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const wchar_t c : upper) {
    // Takes in one 16-bit unit per step, not single bytes. All processes must compute the same
    // name, or they no longer exclude each other.
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 1099511628211ull;
  }
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\Slotwright2-savegame-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

std::optional<FileLock> FileLock::Acquire(const std::string& file, std::chrono::milliseconds patience) {
  const std::wstring full = windows::FullPath(windows::Widen(file));
  if (full.empty()) throw MakeIoError(ERROR_PATH_NOT_FOUND, file);
  // Creates the mutex or opens the existing one; FALSE leaves it unowned, so only the wait below
  // grants ownership.
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, MutexName(full).c_str());
  if (mutex == nullptr) throw MakeIoError(static_cast<int>(::GetLastError()), file);
  // The cap keeps a long patience from wrapping in 32 bits or becoming INFINITE (0xFFFFFFFF).
  const auto milliseconds = static_cast<DWORD>(std::min<long long>(patience.count(), 0x7FFFFFFF));
  switch (::WaitForSingleObject(mutex, milliseconds)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:  // its holder ended without releasing it: ours now
      return FileLock(mutex);
    case WAIT_TIMEOUT:
      ::CloseHandle(mutex);
      return std::nullopt;
    default: {
      // Read before CloseHandle, which may change the last error.
      const DWORD error = ::GetLastError();
      ::CloseHandle(mutex);
      throw MakeIoError(static_cast<int>(error), file);
    }
  }
}

// The null left in `other` makes its destructor do nothing, so the mutex is released once.
FileLock::FileLock(FileLock&& other) noexcept : mutex_(std::exchange(other.mutex_, nullptr)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (mutex_ != nullptr) {
      ::ReleaseMutex(mutex_);
      ::CloseHandle(mutex_);
    }
    mutex_ = std::exchange(other.mutex_, nullptr);
  }
  return *this;
}

FileLock::~FileLock() {
  if (mutex_ != nullptr) {
    ::ReleaseMutex(mutex_);
    ::CloseHandle(mutex_);
  }
}

}  // namespace sw2
