#include "platform/delete_directory.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/path_text.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

// Every entry is opened as itself (FILE_FLAG_OPEN_REPARSE_POINT: a symbolic link or junction,
// never what it leads to), looked at through that handle and removed through it, so what is
// removed is what was looked at. The handles do not share deletion, so while a folder is open
// no one can rename it or swap a link in for it: the path of an entry below it keeps leading
// into it.

DWORD AttributesOf(HANDLE handle) {
  FILE_BASIC_INFO info{};
  if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info)) return INVALID_FILE_ATTRIBUTES;
  return info.FileAttributes;
}

HANDLE OpenAsItself(const std::wstring& path, DWORD access) {
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IsRealFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// A read-only entry cannot be removed; its attribute goes first.
void MakeWritable(HANDLE handle, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) return;
  FILE_BASIC_INFO info{};  // times of 0 stay as they are
  info.FileAttributes = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  ::SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info);
}

HANDLE OpenEntry(const std::wstring& path) {
  constexpr DWORD kAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | FILE_LIST_DIRECTORY;
  const HANDLE handle = OpenAsItself(path, kAccess);
  if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_ACCESS_DENIED) return handle;
  // A read-only entry may refuse this open (Wine's refuse even the right to change attributes):
  // the attribute goes first, through a handle that asks for less, and the entry is opened anew -
  // still as itself, so whatever has its name by then is what gets looked at.
  for (const DWORD access : {DWORD{FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES}, DWORD{FILE_READ_ATTRIBUTES}}) {
    const HANDLE attributesOnly = OpenAsItself(path, access);
    if (attributesOnly == INVALID_HANDLE_VALUE) continue;
    MakeWritable(attributesOnly, AttributesOf(attributesOnly));
    ::CloseHandle(attributesOnly);
    return OpenAsItself(path, kAccess);
  }
  return INVALID_HANDLE_VALUE;
}

// Removed when the last handle closes; fails for a folder that is not empty.
void RemoveWhenClosed(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

// The names in the open folder apart from "." and "..", read through its handle (a listing
// by path would need the folder to share deletion, which it does not).
std::vector<std::wstring> ListEntries(HANDLE folder) {
  std::vector<std::wstring> names;
  alignas(8) std::uint8_t buffer[64 * 1024];
  FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
  while (::GetFileInformationByHandleEx(folder, request, buffer, sizeof buffer)) {
    request = FileIdBothDirectoryInfo;
    for (std::size_t offset = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + offset);
      const std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") names.push_back(name);
      if (entry->NextEntryOffset == 0) break;
      offset += entry->NextEntryOffset;
    }
  }
  return names;
}

// Empties the folder `folder` (ending in '\'), which the caller holds open as `handle`.
void EmptyFolder(const std::wstring& folder, HANDLE handle) {
  for (const std::wstring& name : ListEntries(handle)) {
    const HANDLE entry = OpenEntry(folder + name);
    if (entry == INVALID_HANDLE_VALUE) continue;  // held open by someone else: passed over
    const DWORD attributes = AttributesOf(entry);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      ::CloseHandle(entry);
      continue;
    }
    if (IsRealFolder(attributes)) {
      if (name.front() == L'.') {  // hidden folders (.cache, .git) are not ours to remove
        ::CloseHandle(entry);
        continue;
      }
      MakeWritable(entry, attributes);
      EmptyFolder(folder + name + L"\\", entry);
    } else {
      MakeWritable(entry, attributes);  // a link goes as a link; what it leads to stays untouched
    }
    RemoveWhenClosed(entry);
    ::CloseHandle(entry);
  }
}

}  // namespace

bool DeleteDirectory(const std::string& Dir) {
  std::string folder = Dir;
  while (!folder.empty() && IsPathDelimiter(folder.back())) folder.pop_back();
  if (folder.empty()) return false;
  const std::size_t split = folder.find_last_of("\\/");
  const std::string name = split == std::string::npos ? folder : folder.substr(split + 1);
  if (name == "." || name == "..") return false;
  // A drive ("C:" is its current folder) or a network share is never emptied.
  if (folder.size() <= windows::RootLength(folder)) return false;
  const std::wstring full = windows::FullPath(windows::Widen(folder));
  const std::string fullText = windows::Narrow(full);
  if (fullText.size() <= windows::RootLength(fullText)) return false;

  const HANDLE handle = OpenEntry(full);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const DWORD attributes = AttributesOf(handle);
  if (!IsRealFolder(attributes)) {  // missing, a file, or a link: nothing of ours to remove
    ::CloseHandle(handle);
    return false;
  }
  MakeWritable(handle, attributes);
  EmptyFolder(full + L"\\", handle);
  RemoveWhenClosed(handle);
  ::CloseHandle(handle);
  return !IsRealFolder(::GetFileAttributesW(full.c_str()));
}

}  // namespace sw2
