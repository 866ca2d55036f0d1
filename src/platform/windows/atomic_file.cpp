#include "platform/atomic_file.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_handle.h"
#include "platform/process_and_links.h"
#include "platform/windows/file_info.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

constexpr std::wstring_view kTemporaryMark = L".sw2-temp-";

std::atomic<unsigned> temporaryCounter{0};

bool IsDelimiter(wchar_t c) { return c == L'\\' || c == L'/'; }

[[noreturn]] void ThrowLastError(const std::string& target) {
  throw MakeIoError(static_cast<int>(::GetLastError()), target);
}

// The file a symbolic link leads to, through any chain, when that file exists; otherwise
// `path` itself, which is then replaced as an entry.
std::wstring FollowLink(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  const HANDLE handle = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return path;
  std::vector<wchar_t> buffer(MAX_PATH);
  DWORD length = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
  }
  ::CloseHandle(handle);
  if (length == 0 || length >= buffer.size()) return path;
  std::wstring resolved(buffer.data(), length);
  // The result comes as \\?\C:\... or \\?\UNC\server\...; the plain forms are the ones a user knows.
  if (resolved.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + resolved.substr(8);
  if (resolved.rfind(L"\\\\?\\", 0) == 0) return resolved.substr(4);
  return resolved;
}


// The attributes a replaced file keeps; read-only never gets this far, and compression or
// encryption cannot be set this way.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

ReplacementFile::ReplacementFile(std::string target, LinkPolicy links) : target_(std::move(target)) {
  const std::wstring full = windows::FullPath(windows::Widen(target_));
  if (full.empty()) throw MakeIoError(ERROR_PATH_NOT_FOUND, target_);
  if (IsDelimiter(full.back())) throw MakeIoError(ERROR_ACCESS_DENIED, target_);  // "folder\" names a folder
  replaced_ = links == LinkPolicy::kFollowLink ? FollowLink(full) : full;
  const std::size_t split = replaced_.find_last_of(L"\\/");
  const std::wstring folder = replaced_.substr(0, split + 1);

  const DWORD folderAttributes = ::GetFileAttributesW(folder.c_str());
  if (folderAttributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    throw MakeIoError(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : static_cast<int>(error), target_);
  }
  if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) throw MakeIoError(ERROR_PATH_NOT_FOUND, target_);

  // Unknown (INVALID_FILE_ATTRIBUTES) for a missing file, and for a device, which Wine has no
  // attributes for; the open below tells them apart.
  const DWORD attributes = ::GetFileAttributesW(replaced_.c_str());
  const bool missing = attributes == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND;
  if (missing) {
    // A new file.
  } else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // A link under kReplaceLink, or one that leads nowhere: replaced as an entry by the move.
  } else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw MakeIoError(ERROR_ACCESS_DENIED, target_);
  } else {
    // Refuse what an in-place rewrite would refuse, and what the final swap would meet: a
    // read-only file, or one that another program holds open without letting it be replaced.
    const HANDLE check = ::CreateFileW(replaced_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (check == INVALID_HANDLE_VALUE) ThrowLastError(target_);
    if (::GetFileType(check) != FILE_TYPE_DISK) {
      // A device (NUL, a console) cannot be swapped by a rename and is written in place.
      handle_ = check;
      inPlace_ = true;
      return;
    }
    ::CloseHandle(check);
    if (attributes != INVALID_FILE_ATTRIBUTES) keptAttributes_ = attributes & kKeptAttributes;
  }

  const std::wstring base = replaced_ + std::wstring(kTemporaryMark) + std::to_wstring(::GetCurrentProcessId()) + L"-";
  for (int attempt = 0;; ++attempt) {
    std::wstring candidate = base + std::to_wstring(temporaryCounter.fetch_add(1));
    // Created new, never opened through an existing name, and shared with no one until it is
    // complete.
    const HANDLE handle = ::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        keptAttributes_ != 0 ? keptAttributes_ : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      handle_ = handle;
      temporary_ = std::move(candidate);
      return;
    }
    const DWORD error = ::GetLastError();
    // Someone else's file under that name: never touch it, take the next name.
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt >= 1000)
      throw MakeIoError(static_cast<int>(error), target_);
  }
}

ReplacementFile::~ReplacementFile() {
  if (handle_ != nullptr) ::CloseHandle(handle_);
  if (!committed_ && !temporary_.empty()) ::DeleteFileW(temporary_.c_str());
}

void ReplacementFile::Write(std::span<const std::uint8_t> bytes) {
  if (handle_ == nullptr && !temporary_.empty() && !committed_) {
    // More content after a Flush closed the file: open it again, at its end.
    const HANDLE handle = ::CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) ThrowLastError(target_);
    handle_ = handle;
    LARGE_INTEGER end{};
    if (!::SetFilePointerEx(handle_, end, nullptr, FILE_END)) ThrowLastError(target_);
  }
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handle_, bytes.data(), chunk, &written, nullptr)) ThrowLastError(target_);
    // Nothing stored for a non-empty write: the device is full.
    if (written == 0) throw MakeIoError(ERROR_DISK_FULL, target_);
    bytes = bytes.subspan(written);
  }
}

FileStamp ReplacementFile::Flush() {
  if (inPlace_) {
    FileStamp stamp;
    windows::StampFromHandle(handle_, stamp);
    return stamp;
  }
  if (handle_ != nullptr) {
    if (!::FlushFileBuffers(handle_)) ThrowLastError(target_);
    if (!windows::StampFromHandle(handle_, flushed_)) ThrowLastError(target_);
    const HANDLE handle = std::exchange(handle_, nullptr);
    if (!::CloseHandle(handle)) ThrowLastError(target_);
  }
  return flushed_;
}

bool ReplacementFile::TryCommit() {
  if (inPlace_) {
    const HANDLE handle = std::exchange(handle_, nullptr);
    if (!::CloseHandle(handle)) ThrowLastError(target_);
    committed_ = true;
    return true;
  }
  Flush();
  // One rename, which the file system makes whole or not at all. (ReplaceFileW is not used: under
  // Wine it moves the old file away before the new one takes its name, and a kill in between
  // would leave no file at all.)
  if (!::MoveFileExW(temporary_.c_str(), replaced_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    // Another program has the target open without sharing its renaming: only for a moment,
    // when it is the game saving.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) return false;
    throw MakeIoError(static_cast<int>(error), target_);
  }
  committed_ = true;
  return true;
}

void ReplacementFile::Commit() {
  if (!TryCommit()) throw MakeIoError(ERROR_ACCESS_DENIED, target_);
}

}  // namespace sw2
