/*
 * Asks the system whether a process id is still in use, and follows symbolic links by hand so that
 * a missing target still gives a path.
 */
#include "platform/process_and_links.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sw2 {

bool ProcessIsGone(std::uint32_t pid) {
  // Signal 0 sends nothing and only checks. EPERM means the process exists, so ESRCH alone counts
  // as gone.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string destination(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), destination.data(), destination.size());
    // The buffer has one byte to spare; filling it means the target may be cut short, so the
    // link's own path is returned.
    if (length <= 0 || static_cast<std::size_t>(length) >= destination.size()) return path;
    destination.resize(static_cast<std::size_t>(length));
    if (destination.front() != '/') {
      const std::size_t slash = path.rfind('/');
      // A relative target counts from the link's folder: "/a/link" to "b" gives "/a/b".
      if (slash != std::string::npos) destination = path.substr(0, slash + 1) + destination;
    }
    path = std::move(destination);
  }
  return path;  // a loop: left to the open, which reports it
}

}  // namespace sw2
