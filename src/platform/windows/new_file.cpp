#include "platform/new_file.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/windows/wide_text.h"

namespace sw2 {

bool CreateNewFileFrom(const std::string& path, const ContentSource& content) {
  const std::wstring target = windows::Widen(path);
  if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  static std::atomic<unsigned> counter{0};
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (;;) {
    temporary = target + L".sw2-temp-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) break;
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) throw MakeIoError(static_cast<int>(error), path);
  }
  DWORD error = ERROR_SUCCESS;
  try {
    std::vector<std::uint8_t> buffer(1 << 20);
    for (std::size_t got = content(buffer); error == ERROR_SUCCESS && got > 0; got = content(buffer)) {
      for (std::size_t done = 0; error == ERROR_SUCCESS && done < got;) {
        DWORD written = 0;
        if (!::WriteFile(file, buffer.data() + done, static_cast<DWORD>(got - done), &written, nullptr) || written == 0) {
          error = ::GetLastError();
          if (error == ERROR_SUCCESS) error = ERROR_DISK_FULL;
        }
        done += written;
      }
    }
  } catch (...) {
    ::CloseHandle(file);
    ::DeleteFileW(temporary.c_str());
    throw;
  }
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
