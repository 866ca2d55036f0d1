#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/running_game.h"

namespace sw2 {
namespace {

// The start of a small file of /proc, at most `limit` bytes; empty when it cannot be read (the
// process has ended meanwhile, or belongs to someone the system hides).
std::string ReadStart(const std::string& path, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
    const std::string folder = procRoot + "/" + entry->d_name + "/";
    std::string name = ReadStart(folder + "comm", 64);
    if (!name.empty() && name.back() == '\n') name.pop_back();
    // The first word of the command line ends at its NUL.
    const std::string commandLine = ReadStart(folder + "cmdline", 4096);
    const std::string firstWord = commandLine.substr(0, commandLine.find('\0'));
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
