#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/running_game.h"

namespace sw2 {
namespace {

// The start of a small file of /proc, at most `limit` bytes, opened relative to the folder
// `root` (a descriptor); empty when it cannot be read (the process has ended meanwhile, or
// belongs to someone the system hides).
std::string ReadStart(int root, const std::string& path, std::size_t limit) {
  const int fd = ::openat(root, path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text(limit, '\0');
  const ssize_t n = ::read(fd, text.data(), limit);
  ::close(fd);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

bool IsProcessNumber(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

}  // namespace

bool GameIsRunningIn(const std::string& procRoot) {
  DIR* processes = ::opendir(procRoot.c_str());
  if (processes == nullptr) return false;
  bool running = false;
  while (const dirent* entry = ::readdir(processes)) {
    if (!IsProcessNumber(entry->d_name)) continue;
    const std::string folder = std::string(entry->d_name) + "/";
    // Every open in /proc costs; many processes on a machine are the kernel's own threads, which
    // have no command line and a name the kernel gives them, so the name is read only beside a
    // command line. A process that has ended and not been reaped has none either: it no longer
    // runs. The first word of the command line ends at its NUL.
    const std::string commandLine = ReadStart(::dirfd(processes), folder + "cmdline", 4096);
    if (commandLine.empty()) continue;
    const std::string firstWord = commandLine.substr(0, commandLine.find('\0'));
    std::string name = ReadStart(::dirfd(processes), folder + "comm", 64);
    if (!name.empty() && name.back() == '\n') name.pop_back();
    if (IsGameProgram(name) || IsGameProgram(firstWord)) {
      running = true;
      break;
    }
  }
  ::closedir(processes);
  return running;
}

bool GameIsRunning() { return GameIsRunningIn("/proc"); }

}  // namespace sw2
