#include "platform/file_stamp.h"

#include <windows.h>

#include "platform/windows/file_info.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace windows {

bool StampFromHandle(void* handle, FileStamp& stamp) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return false;
  stamp.exists = true;
  stamp.device = info.dwVolumeSerialNumber;
  stamp.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  stamp.size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
  // 100-nanosecond ticks since 1601, counted from 1970 as on Linux (in nanoseconds from 1601
  // they would not fit the 64 bits).
  constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;
  const std::uint64_t ticks = (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  stamp.modifiedNs = (static_cast<std::int64_t>(ticks) - kTicksFrom1601To1970) * 100;
  return true;
}

}  // namespace windows

FileStamp StampOf(const std::string& path) {
  // Follows a symbolic link as stat() does; asks for no access to the content, so a file held
  // open by the game is still looked at.
  HANDLE handle = ::CreateFileW(windows::Widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FileStamp{};
  FileStamp stamp;
  if (!windows::StampFromHandle(handle, stamp)) stamp = FileStamp{};
  ::CloseHandle(handle);
  return stamp;
}

}  // namespace sw2
