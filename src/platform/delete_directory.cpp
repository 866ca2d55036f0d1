#include "platform/delete_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace sw2 {
namespace {

bool IsRealFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The names in `folder` apart from "." and "..", or none when it cannot be listed. The
// folder is opened without following a link, so a folder swapped for a link meanwhile is
// not listed.
std::vector<std::string> ListEntries(const std::string& folder) {
  std::vector<std::string> names;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

// Linux has no read-only attribute; what stands for it is a missing owner write bit. It
// matters for folders: their entries cannot be removed without it. Never follows a link.
void MakeOwnerWritable(const std::string& path, const struct stat& info) {
  if ((info.st_mode & S_IWUSR) != 0) return;
  const mode_t mode = (info.st_mode & 07777) | S_IWUSR;
  if (::fchmodat(AT_FDCWD, path.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0) return;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return;
  // Without /proc the C library cannot chmod without following; go through an open file
  // instead, opened without following and checked to be the entry that was looked at.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino) ::fchmod(fd, mode);
  ::close(fd);
}

}  // namespace

bool DeleteDirectory(const std::string& Dir) {
  std::string folder = Dir;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // An empty name would join to "/<entry>": the root folder is never emptied.
  if (folder.empty() || !IsRealFolder(folder)) return false;

  for (const std::string& name : ListEntries(folder)) {
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode)) {
      ::unlink(path.c_str());  // the link goes; its target, folder or file, stays untouched
    } else if (S_ISDIR(info.st_mode)) {
      if (name.front() == '.') continue;  // hidden folders (.cache, .git) are not ours to remove
      MakeOwnerWritable(path, info);
      DeleteDirectory(path);
    } else {
      MakeOwnerWritable(path, info);
      ::unlink(path.c_str());
    }
  }
  ::rmdir(folder.c_str());
  return !IsRealFolder(folder);
}

}  // namespace sw2
