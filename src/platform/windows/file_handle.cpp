#include "platform/file_handle.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/errors.h"
#include "platform/windows/file_info.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

// Deletion is shared too: the savegame store keeps the file it read open while it renames the
// new savegame over it, to look at it once more afterwards.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr int kDiskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED, missing from mingw's headers

HANDLE Open(const std::string& path, DWORD access, DWORD disposition) {
  // Reading and writing are shared with other opens: the slot list holds the savegame open
  // while a slot is loaded from it, and the game may read it meanwhile.
  return ::CreateFileW(windows::Widen(path).c_str(), access, kShareReadWrite, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenOrThrow(const std::string& path, DWORD access, DWORD disposition) {
  const HANDLE handle = Open(path, access, disposition);
  if (handle == INVALID_HANDLE_VALUE) throw MakeIoError(static_cast<int>(::GetLastError()), path);
  return handle;
}

DWORD AccessFor(FileAccess access) {
  return access == FileAccess::kReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
}

}  // namespace

IoError MakeIoError(int errnum, const std::string& path) {
  switch (errnum) {
    case ERROR_FILE_NOT_FOUND:
      return IoError(errnum, "The specified file was not found");
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
      return IoError(ERROR_PATH_NOT_FOUND, "Invalid file name - " + path);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:  // ReplaceFileW: the target is held or protected
      return IoError(errnum, "File access denied");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
      return IoError(errnum, "Disk full");
    case ERROR_TOO_MANY_OPEN_FILES:
      return IoError(errnum, "Too many open files");
    case ERROR_HANDLE_EOF:
      return IoError(kReadBeyondEndCode, "Read beyond end of file");
    default:
      return IoError(errnum, "I/O error " + std::to_string(errnum));
  }
}

FileHandle FileHandle::OpenExisting(const std::string& path) {
  return FileHandle(OpenOrThrow(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING), path);
}

FileHandle FileHandle::OpenForReading(const std::string& path) {
  return FileHandle(OpenOrThrow(path, GENERIC_READ, OPEN_EXISTING), path);
}

std::optional<FileHandle> FileHandle::OpenIfPresent(const std::string& path, FileAccess access) {
  const HANDLE handle = Open(path, AccessFor(access), OPEN_EXISTING);
  if (handle != INVALID_HANDLE_VALUE) return FileHandle(handle, path);
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
  throw MakeIoError(static_cast<int>(error), path);
}

FileHandle FileHandle::Create(const std::string& path) {
  return FileHandle(OpenOrThrow(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS), path);
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), link_(std::move(other.link_)), path_(std::move(other.path_)) {
  other.link_.clear();
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) ::CloseHandle(handle_);
    RemoveLink();
    handle_ = std::exchange(other.handle_, nullptr);
    link_ = std::move(other.link_);
    other.link_.clear();
    path_ = std::move(other.path_);
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (handle_ != nullptr) ::CloseHandle(handle_);
  RemoveLink();
}

void FileHandle::RemoveLink() {
  if (!link_.empty()) ::DeleteFileW(link_.c_str());
  link_.clear();
}

void FileHandle::LetGoForRename() {
  if (link_.empty()) {
    static std::atomic<unsigned> linkCounter{0};
    const std::wstring base = windows::FullPath(windows::Widen(path_)) + L".sw2-temp-" +
                              std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 100; ++attempt) {
      // Numbered from the top, apart from the replacement files' own names.
      std::wstring candidate = base + std::to_wstring(4000000000u - linkCounter.fetch_add(1));
      if (::CreateHardLinkW(candidate.c_str(), windows::Widen(path_).c_str(), nullptr)) {
        link_ = std::move(candidate);
        break;
      }
      if (::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
  }
  if (handle_ != nullptr) ::CloseHandle(std::exchange(handle_, nullptr));
}

void FileHandle::TakeBackAfterRename(bool renamed) {
  if (handle_ != nullptr) return;
  if (link_.empty() && renamed) return;  // the old file has no name left to open it by
  const std::wstring name = link_.empty() ? windows::Widen(path_) : link_;
  const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) handle_ = handle;
}

bool FileHandle::IsOpen() const { return handle_ != nullptr; }

void FileHandle::Seek(std::int64_t position) {
  if (position < 0) throw IoError(kNegativeSeekCode, "I/O error 131");
  LARGE_INTEGER distance;
  distance.QuadPart = position;
  if (!::SetFilePointerEx(handle_, distance, nullptr, FILE_BEGIN))
    throw MakeIoError(static_cast<int>(::GetLastError()), path_);
}

std::uint8_t FileHandle::ReadByte() {
  std::uint8_t value = 0;
  DWORD read = 0;
  if (!::ReadFile(handle_, &value, 1, &read, nullptr)) throw MakeIoError(static_cast<int>(::GetLastError()), path_);
  if (read == 0) throw IoError(kReadBeyondEndCode, "Read beyond end of file");
  return value;
}

void FileHandle::WriteByte(std::uint8_t value) {
  DWORD written = 0;
  if (!::WriteFile(handle_, &value, 1, &written, nullptr))
    throw MakeIoError(static_cast<int>(::GetLastError()), path_);
  // A write of one byte that stores nothing means the device has no room left.
  if (written == 0) throw MakeIoError(ERROR_DISK_FULL, path_);
}

std::int64_t FileHandle::Length() const {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(handle_, &size)) throw MakeIoError(static_cast<int>(::GetLastError()), path_);
  return size.QuadPart;
}

std::size_t FileHandle::ReadInto(std::int64_t position, std::span<std::uint8_t> buffer) {
  if (position < 0) throw IoError(kNegativeSeekCode, "I/O error 131");
  // A read at a given offset moves a synchronous handle's position; put it back afterwards.
  LARGE_INTEGER zero{};
  LARGE_INTEGER current{};
  if (!::SetFilePointerEx(handle_, zero, &current, FILE_CURRENT))
    throw MakeIoError(static_cast<int>(::GetLastError()), path_);
  std::size_t done = 0;
  while (done < buffer.size()) {
    const std::uint64_t at = static_cast<std::uint64_t>(position) + done;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - done, 1u << 30));
    DWORD read = 0;
    if (!::ReadFile(handle_, buffer.data() + done, chunk, &read, &where)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      throw MakeIoError(static_cast<int>(error), path_);
    }
    if (read == 0) break;
    done += read;
  }
  if (!::SetFilePointerEx(handle_, current, nullptr, FILE_BEGIN))
    throw MakeIoError(static_cast<int>(::GetLastError()), path_);
  return done;
}

FileStamp FileHandle::Stamp() const {
  FileStamp stamp;
  if (!windows::StampFromHandle(handle_, stamp)) throw MakeIoError(static_cast<int>(::GetLastError()), path_);
  return stamp;
}

// A program that holds the file open without sharing deletion (as fopen does) keeps a rename
// over it from happening; once renamed away, the file has no name to be opened by.
FileHandle::OtherWriters FileHandle::WaitForOtherWriters(std::chrono::milliseconds) { return OtherWriters::kNone; }

void FileHandle::Close() {
  void* const handle = std::exchange(handle_, nullptr);
  const bool closed = handle == nullptr || ::CloseHandle(handle);
  const DWORD error = ::GetLastError();
  RemoveLink();
  if (!closed) throw MakeIoError(static_cast<int>(error), path_);
}

}  // namespace sw2
