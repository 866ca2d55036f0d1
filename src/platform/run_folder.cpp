#include "platform/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/delete_directory.h"
#include "platform/process_and_links.h"

namespace sw2 {
namespace {

constexpr std::string_view kPrefix = "slotwright2-run-";
constexpr std::size_t kEndingLength = 6;

std::mutex g_foldersMutex;
std::vector<std::string>& MadeFolders() {
  static std::vector<std::string> folders;
  return folders;
}

std::string WithSlash(const std::string& parent) {
  std::string folder = parent.empty() ? "." : parent;
  if (folder.back() != '/') folder += '/';
  return folder;
}

// The pid in `name` when it is exactly slotwright2-run-<pid>-XXXXXX, else 0.
pid_t PidInName(std::string_view name) {
  if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
  name.remove_prefix(kPrefix.size());
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || name.size() != dash + 1 + kEndingLength) return 0;
  long long pid = 0;
  for (const char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  for (const char c : name.substr(dash + 1)) {
    const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alphanumeric) return 0;
  }
  return pid > 0 && pid <= 0x7fffffff && name[0] != '0' ? static_cast<pid_t>(pid) : 0;
}


int g_signalPipe[2] = {-1, -1};

extern "C" void WriteSignalToPipe(int signal) {
  const int savedErrno = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe[1], &number, 1);
  errno = savedErrno;
}

void RemoveFoldersThenEnd() {
  unsigned char number = 0;
  for (;;) {
    const ssize_t n = ::read(g_signalPipe[0], &number, 1);
    if (n == 1) break;
    if (n < 0 && errno == EINTR) continue;
    return;  // the pipe is gone: nothing to wait for
  }
  {
    std::lock_guard<std::mutex> lock(g_foldersMutex);
    // The program goes on meanwhile and may add a working file after a pass listed the folder;
    // once the folder itself is gone, nothing can be added to it any more.
    for (const std::string& folder : MadeFolders()) {
      for (int pass = 0; pass < 1000 && !DeleteDirectory(folder); ++pass) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0) break;  // gone, or never there
      }
    }
  }
  // End as the signal would have ended the process, so the parent sees which signal it was.
  ::signal(number, SIG_DFL);
  ::raise(number);
  ::_exit(128 + number);
}

}  // namespace

std::size_t RemoveAbandonedRunFolders(const std::string& parent) {
  const std::string folder = WithSlash(parent);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return 0;
  }
  std::vector<std::string> abandoned;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = PidInName(entry->d_name);
    if (pid == 0 || pid == ::getpid()) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) continue;
    if (ProcessIsGone(pid)) abandoned.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::size_t removed = 0;
  // DeleteDirectory refuses a link, so a folder swapped for one since it was looked at is safe.
  for (const std::string& name : abandoned) removed += DeleteDirectory(folder + name) ? 1 : 0;
  return removed;
}

std::optional<std::string> CreateRunFolder(const std::string& parent) {
  RemoveAbandonedRunFolders(parent);
  std::string pattern = WithSlash(parent) + std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX";
  // mkdtemp creates the folder with mode 0700 under a name no one had.
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  std::string folder = pattern + "/";
  std::lock_guard<std::mutex> lock(g_foldersMutex);
  MadeFolders().push_back(folder);
  return folder;
}

void RemoveRunFoldersOnTermination() {
  if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC) != 0) return;
  std::thread(RemoveFoldersThenEnd).detach();
  struct sigaction action {};
  action.sa_handler = WriteSignalToPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // A signal the starter ignores (nohup, a background job) stays ignored.
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace sw2
