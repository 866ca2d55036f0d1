#include "platform/shell_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

namespace sw2 {
namespace {

// What the launching child sends back through the pipe when a step fails. Nothing arrives
// when the program was executed: the pipe closes on exec.
struct LaunchFailure {
  enum Stage : int { kFork = 1, kChangeFolder = 2, kExecute = 3 };
  int stage;
  int error;
};

std::string CurrentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The absolute path of `name` in the first folder of PATH that holds it as an executable
// file. The result is absolute because the program runs after a change of folder.
std::optional<std::string> FindOnPath(const std::string& name) {
  std::string searchPath;
  if (const char* value = std::getenv("PATH")) {
    searchPath = value;
  } else {
    searchPath.resize(::confstr(_CS_PATH, nullptr, 0));
    ::confstr(_CS_PATH, searchPath.data(), searchPath.size());
    searchPath.resize(searchPath.empty() ? 0 : searchPath.size() - 1);
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = searchPath.find(':', start);
    const std::string entry = searchPath.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    std::string folder = entry.empty() ? std::string(".") : entry;  // an empty entry means the current folder
    if (folder.front() != '/') folder.insert(0, CurrentFolder() + "/");
    const std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string::npos) return std::nullopt;
    start = colon + 1;
  }
}

[[noreturn]] void ReportAndExit(int pipeFd, int stage, int error) {
  const LaunchFailure failure{stage, error};
  // Nothing more can be done if this fails: the parent then sees an empty report.
  [[maybe_unused]] const ssize_t written = ::write(pipeFd, &failure, sizeof failure);
  ::_exit(127);
}

// Gives the program a clean start: the editor's blocked and ignored signals would
// otherwise carry over into it.
void ResetSignals() {
  for (int number = 1; number < NSIG; ++number) {
    struct sigaction current {};
    if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
      struct sigaction defaults {};
      defaults.sa_handler = SIG_DFL;
      ::sigaction(number, &defaults, nullptr);
    }
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

int ResultOf(const LaunchFailure& failure) {
  const bool denied = failure.error == EACCES || failure.error == EPERM;
  switch (failure.stage) {
    case LaunchFailure::kChangeFolder:
      if (failure.error == ENOENT || failure.error == ENOTDIR) return kShellOpenPathNotFound;
      return denied ? kShellOpenAccessDenied : kShellOpenFailed;
    case LaunchFailure::kExecute:
      return denied ? kShellOpenAccessDenied : kShellOpenFailed;
    default:
      return kShellOpenFailed;
  }
}

// Runs `program` with `arguments` in `folder` (unchanged when empty) without waiting for
// it. A short-lived child starts the program and leaves at once, so the program belongs to
// init and never becomes a zombie of the editor; only the short-lived child is waited for.
int Launch(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder) {
  // Everything the children need is prepared here: between fork and exec in a process with
  // other threads, only async-signal-safe calls are allowed, so no allocation.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const char* const programPath = program.c_str();
  const char* const folderPath = folder.empty() ? nullptr : folder.c_str();

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return kShellOpenFailed;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return kShellOpenFailed;
  }
  if (child == 0) {
    ::close(report[0]);
    ::setsid();  // the game outlives the editor's terminal session
    const pid_t launched = ::fork();
    if (launched < 0) ReportAndExit(report[1], LaunchFailure::kFork, errno);
    if (launched > 0) ::_exit(0);
    ResetSignals();
    if (folderPath != nullptr && ::chdir(folderPath) != 0)
      ReportAndExit(report[1], LaunchFailure::kChangeFolder, errno);
    ::execv(programPath, argv.data());
    ReportAndExit(report[1], LaunchFailure::kExecute, errno);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }

  // Returns as soon as the program has been executed (end of file) or a failure arrives.
  LaunchFailure failure{};
  std::size_t received = 0;
  auto* bytes = reinterpret_cast<char*>(&failure);
  for (;;) {
    const ssize_t n = ::read(report[0], bytes + received, sizeof failure - received);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received += static_cast<std::size_t>(n);
    if (received == sizeof failure) break;
  }
  ::close(report[0]);
  if (received == 0) {
    // The short-lived child failing without a word (killed) is the only way to get here
    // without the program having been executed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kShellOpenStarted : kShellOpenFailed;
  }
  return received == sizeof failure ? ResultOf(failure) : kShellOpenFailed;
}

// `file` as ShellOpen looks for it.
std::string JoinedPath(const std::string& file, const std::string& workingFolder) {
  if (file.empty() || file.front() == '/' || workingFolder.empty()) return file;
  return workingFolder + (workingFolder.back() == '/' ? "" : "/") + file;
}

}  // namespace

std::string ShellOpenFailureText(int result, const std::string& file, const std::string& workingFolder) {
  const std::string path = JoinedPath(file, workingFolder);
  switch (result) {
    case kShellOpenNoAssociation:
      return "No program to start " + path + " was found: install wine";
    case kShellOpenFileNotFound:
      return path + " was not found";
    case kShellOpenPathNotFound:
      return "The folder " + workingFolder + " was not found";
    case kShellOpenAccessDenied:
      return "Access to " + path + " was denied";
    default:
      return path + " could not be started";
  }
}

int ShellOpen(const std::string& file, const std::string& workingFolder) {
  if (!workingFolder.empty()) {
    struct stat info {};
    if (::stat(workingFolder.c_str(), &info) != 0) {
      return errno == EACCES                         ? kShellOpenAccessDenied
             : (errno == ENOENT || errno == ENOTDIR) ? kShellOpenPathNotFound
                                                     : kShellOpenFailed;
    }
    if (!S_ISDIR(info.st_mode)) return kShellOpenPathNotFound;
  }
  if (file.empty()) return kShellOpenFileNotFound;
  const std::string filePath = JoinedPath(file, workingFolder);
  struct stat info {};
  if (::stat(filePath.c_str(), &info) != 0) {
    return errno == EACCES                         ? kShellOpenAccessDenied
           : (errno == ENOENT || errno == ENOTDIR) ? kShellOpenFileNotFound
                                                   : kShellOpenFailed;
  }
  // Both wine and the desktop's opener have to read the file.
  if (::access(filePath.c_str(), R_OK) != 0) return errno == EACCES ? kShellOpenAccessDenied : kShellOpenFailed;

  for (const char* launcher : {"wine", "xdg-open"}) {
    if (const std::optional<std::string> program = FindOnPath(launcher))
      return Launch(*program, {launcher, file}, workingFolder);
  }
  return kShellOpenNoAssociation;
}

}  // namespace sw2
