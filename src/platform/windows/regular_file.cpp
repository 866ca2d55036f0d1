/*
 * Reads a whole regular file into memory, provided it is no larger than the caller's limit. Type
 * and size are taken from the open handle, so what was checked is also what gets read, even if the
 * name changes hands meanwhile.
 */
#include "platform/regular_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/windows/wide_text.h"

namespace sw2 {

RegularFileContent ReadRegularFile(const std::string& path, std::int64_t maxBytes, LinkAtName links) {
  // Refusing links: opened as itself, never through a reparse point, so a link is seen as a link.
  const DWORD reparse = links == LinkAtName::kRefuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder open as well, so that it is refused below as not a
  // regular file.
  const HANDLE file = ::CreateFileW(windows::Widen(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    reparse | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw MakeIoError(static_cast<int>(::GetLastError()), path);
  struct Closer {
    HANDLE handle;
    ~Closer() { ::CloseHandle(handle); }
  } closer{file};
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) throw MakeIoError(static_cast<int>(::GetLastError()), path);
  if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
      ::GetFileType(file) != FILE_TYPE_DISK)
    throw IoError(ERROR_INVALID_PARAMETER, "Not a regular file");
  RegularFileContent content;
  content.size = (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // Only the size is reported then, with no bytes read; a file of exactly `maxBytes` is still
  // read.
  if (content.size > maxBytes) {
    content.tooLarge = true;
    return content;
  }
  content.bytes.resize(static_cast<std::size_t>(content.size));
  std::size_t got = 0;
  while (got < content.bytes.size()) {
    DWORD read = 0;
    // ReadFile counts in 32 bits, so 2.5 GiB is asked for as 1, 1 and 0.5 GiB.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.bytes.size() - got, 1u << 30));
    if (!::ReadFile(file, content.bytes.data() + got, chunk, &read, nullptr))
      throw MakeIoError(static_cast<int>(::GetLastError()), path);
    // The file became shorter after its size was taken; the result is cut to what was read.
    if (read == 0) break;
    got += read;
  }
  content.bytes.resize(got);
  content.size = static_cast<std::int64_t>(got);
  return content;
}

}  // namespace sw2
