#include "platform/delete_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace sw2 {
namespace {

// Every step below names an entry relative to an open folder and never follows a link, so a
// folder swapped for a link while the removal runs leads nowhere outside the tree: the open
// descriptor still means the folder that was looked at.

int OpenFolderAt(int parentFd, const char* name) {
  for (;;) {
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// The names in the open folder apart from "." and "..", or none when it cannot be listed.
std::vector<std::string> ListEntries(int folderFd) {
  std::vector<std::string> names;
  const int listingFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listingFd < 0) return names;
  DIR* listing = ::fdopendir(listingFd);
  if (listing == nullptr) {
    ::close(listingFd);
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
void MakeFileOwnerWritable(int folderFd, const std::string& name, const struct stat& info) {
  if ((info.st_mode & S_IWUSR) != 0) return;
  if (::fchmodat(folderFd, name.c_str(), (info.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW) != 0) {
    // Refused: what cannot be removed then stays, and DeleteDirectory says the folder is not gone.
  }
}

void EmptyFolder(int folderFd) {
  for (const std::string& name : ListEntries(folderFd)) {
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(info.st_mode)) {
      ::unlinkat(folderFd, name.c_str(), 0);  // the link goes; its target, folder or file, stays untouched
    } else if (S_ISDIR(info.st_mode)) {
      if (name.front() == '.') continue;  // hidden folders (.cache, .git) are not ours to remove
      const int childFd = OpenFolderAt(folderFd, name.c_str());
      if (childFd < 0) {
        // Swapped for a link or a file since it was looked at: remove that as an entry.
        if (errno == ELOOP || errno == ENOTDIR) ::unlinkat(folderFd, name.c_str(), 0);
        continue;
      }
      struct stat opened {};
      if (::fstat(childFd, &opened) == 0 && (opened.st_mode & S_IWUSR) == 0)
        ::fchmod(childFd, (opened.st_mode & 07777) | S_IWUSR);
      EmptyFolder(childFd);
      ::close(childFd);
      // Fails on a link swapped in meanwhile (ENOTDIR) and on what is left inside.
      ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
    } else {
      MakeFileOwnerWritable(folderFd, name, info);
      ::unlinkat(folderFd, name.c_str(), 0);
    }
  }
}

bool IsRealFolderAt(int parentFd, const std::string& name) {
  struct stat info {};
  return ::fstatat(parentFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool DeleteDirectory(const std::string& Dir) {
  std::string folder = Dir;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // An empty name would join to "/<entry>": the root folder is never emptied.
  if (folder.empty()) return false;

  const std::size_t slash = folder.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
  const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  if (name == "." || name == "..") return false;
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return false;
  const int folderFd = OpenFolderAt(parentFd, name.c_str());
  if (folderFd < 0) {  // missing, a file, or a link: nothing of ours to remove
    ::close(parentFd);
    return false;
  }
  EmptyFolder(folderFd);
  ::close(folderFd);
  ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
  const bool gone = !IsRealFolderAt(parentFd, name);
  ::close(parentFd);
  return gone;
}

}  // namespace sw2
