/*
 * Turns stat results into stamps that can be compared field by field.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace sw2 {

FileStamp StampFromStat(const struct ::stat& info) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.size = static_cast<std::int64_t>(info.st_size);
  // Joined into one nanosecond count: 2 s and 5 ns give 2000000005.
  stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

FileStamp StampOf(const std::string& path) {
  struct stat info {};
  // Any stat failure, a denied folder included, gives the default stamp.
  if (::stat(path.c_str(), &info) != 0) return FileStamp{};
  return StampFromStat(info);
}

}  // namespace sw2
