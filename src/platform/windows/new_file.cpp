/*
 * Creates a file that appears under its name only when complete: the bytes go to a temporary file
 * beside the target, are flushed, and a rename gives them the final name. False means the name was
 * already taken; other failures throw, and a temporary file already made is deleted first.
 */
#include "platform/new_file.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/windows/wide_text.h"

namespace sw2 {

bool CreateNewFileWhole(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::wstring target = windows::Widen(path);
  // Only an early way out. A target that appears later makes the rename fail, since
  // MOVEFILE_REPLACE_EXISTING is not given.
  if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  static std::atomic<unsigned> counter{0};
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (;;) {
    // Process id and counter keep processes and threads apart; a leftover file of the same name
    // just leads to the next number.
    temporary = target + L".sw2-temp-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) break;
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) throw MakeIoError(static_cast<int>(error), path);
  }
  DWORD error = ERROR_SUCCESS;
  std::size_t done = 0;
  while (error == ERROR_SUCCESS && done < bytes.size()) {
    DWORD written = 0;
    // WriteFile takes a 32-bit length, so 5 GiB goes out in five chunks of at most 1 GiB.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      error = ::GetLastError();
      // Without an error code here, a write that takes nothing would repeat forever.
      if (error == ERROR_SUCCESS) error = ERROR_DISK_FULL;
    }
    done += written;
  }
  // Flushed before the rename, so the final name is not given to content still waiting in the
  // cache.
  if (error == ERROR_SUCCESS && !::FlushFileBuffers(file)) error = ::GetLastError();
  ::CloseHandle(file);
  if (error == ERROR_SUCCESS && !::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
    error = ::GetLastError();
  if (error == ERROR_SUCCESS) return true;
  ::DeleteFileW(temporary.c_str());
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  throw MakeIoError(static_cast<int>(error), path);
}

}  // namespace sw2
