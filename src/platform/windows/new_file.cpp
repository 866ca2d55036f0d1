/*
 * Brings a new file into being under a name that must still be free, either from streamed content
 * or as a hard link to an existing file. CreateNewFileFrom writes a temporary file beside the
 * target and renames it only once it is complete, so the target name never shows half a file. Both
 * functions leave an existing entry untouched and report a taken name through their result, not as
 * an exception.
 */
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
  // Only spares the work when the name is already taken; the rename at the end decides, as another
  // program may take the name meanwhile.
  if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  static std::atomic<unsigned> counter{0};
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (;;) {
    // The process id separates programs and the counter separates calls within one; a name left
    // over from earlier makes CREATE_NEW fail, and the next number is tried.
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
        // A write may take only part of the block, so the next one goes on at `done`; one that
        // takes nothing counts as an error, or this loop would never end.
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
  // Flushed before the rename, so that a write error that shows up late still stops the file from
  // getting its final name.
  if (error == ERROR_SUCCESS && !::FlushFileBuffers(file)) error = ::GetLastError();
  ::CloseHandle(file);
  // Without MOVEFILE_REPLACE_EXISTING the move fails on a taken name, which becomes false below.
  // The handle has to be closed by now, since it was opened without sharing.
  if (error == ERROR_SUCCESS && !::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
    error = ::GetLastError();
  if (error == ERROR_SUCCESS) return true;
  ::DeleteFileW(temporary.c_str());
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  throw MakeIoError(static_cast<int>(error), path);
}

LinkOutcome LinkUnderNewName(const std::string& existing, const std::string& path) {
  // The file a link leads to, never the link itself; only a regular file (no folder, no device).
  const std::wstring source = windows::Widen(existing);
  const HANDLE file = ::CreateFileW(source.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LinkOutcome::kNotPossible;
  std::wstring finalPath(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(file, finalPath.data(), static_cast<DWORD>(finalPath.size()), 0);
    if (length == 0) {
      finalPath.clear();
      break;
    }
    // On success the length excludes the terminator; when the buffer is too small it is the size
    // needed. With 260 characters, a result of 100 trims the text to 100, while 300 grows it to
    // 301 for another try.
    if (length < finalPath.size()) {
      finalPath.resize(length);
      break;
    }
    finalPath.resize(length + 1);
  }
  const bool regular = ::GetFileType(file) == FILE_TYPE_DISK;
  ::CloseHandle(file);
  if (!regular) return LinkOutcome::kNotPossible;
  const std::wstring& linked = finalPath.empty() ? source : finalPath;
  // INVALID_FILE_ATTRIBUTES has every bit set, so a failed query ends here too.
  if (::GetFileAttributesW(linked.c_str()) & FILE_ATTRIBUTE_DIRECTORY) return LinkOutcome::kNotPossible;
  if (::CreateHardLinkW(windows::Widen(path).c_str(), linked.c_str(), nullptr)) return LinkOutcome::kLinked;
  const DWORD error = ::GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? LinkOutcome::kNameTaken
                                                                      : LinkOutcome::kNotPossible;
}

}  // namespace sw2
