#pragma once
// What tells one state of a file from another, so a program can notice that someone else wrote
// it since it was read: a rename over it changes the identity, an append the size, any write
// the modification time. On Windows the identity is the volume's serial number and the file's
// index on it, the time the last-write time.
#include <cstdint>
#include <string>

struct stat;

namespace sw2 {

struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

#ifndef _WIN32
// The stamp of a file from its status as fstat() or stat() gave it.
FileStamp StampFromStat(const struct ::stat& info);
#endif

// The stamp of `path`, following a symbolic link; exists = false when there is no such file.
FileStamp StampOf(const std::string& path);

}  // namespace sw2
