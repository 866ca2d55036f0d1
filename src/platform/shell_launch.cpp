#include "platform/shell_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace sw2 {
namespace {

// What the launching child sends back through the pipe when a step fails. Nothing arrives
// when the program was executed: the pipe closes on exec.
struct LaunchFailure {
  enum Stage : int { kFork = 1, kChangeFolder = 2, kExecute = 3 };
  int stage;
  int error;
};

// "scheme://...", the scheme a letter followed by letters, digits, '+', '-' or '.'.
bool IsAddress(const std::string& text) {
  const std::size_t colon = text.find("://");
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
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

// The editor's environment with `additions` set on top, as NAME=value texts.
std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& additions) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    const bool replaced = std::any_of(additions.begin(), additions.end(),
                                      [&](const auto& addition) { return addition.first == name; });
    if (!replaced) entries.push_back(text);
  }
  for (const auto& [name, value] : additions) entries.push_back(name + "=" + value);
  return entries;
}

// Runs `program` with `arguments` and `environment` in `folder` (unchanged when empty)
// without waiting for it. A short-lived child starts the program and leaves at once, so the
// program belongs to init and never becomes a zombie of the editor; only the short-lived
// child is waited for.
int Launch(const std::string& program, const std::vector<std::string>& arguments,
           const std::vector<std::string>& environment, const std::string& folder) {
  // Everything the children need is prepared here: between fork and exec in a process with
  // other threads, only async-signal-safe calls are allowed, so no allocation.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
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
    ::execve(programPath, argv.data(), envp.data());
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

// `file` as StartProgram looks for it. An address (steam://...) is no path and stays as it is.

}  // namespace

std::string ShellFilePath(const std::string& file, const std::string& workingFolder) {
  if (file.empty() || file.front() == '/' || workingFolder.empty() || IsAddress(file)) return file;
  return workingFolder + (workingFolder.back() == '/' ? "" : "/") + file;
}

int StartProgram(const ProgramStart& start) {
  if (!start.workingFolder.empty()) {
    struct stat info {};
    if (::stat(start.workingFolder.c_str(), &info) != 0) {
      return errno == EACCES                         ? kShellOpenAccessDenied
             : (errno == ENOENT || errno == ENOTDIR) ? kShellOpenPathNotFound
                                                     : kShellOpenFailed;
    }
    if (!S_ISDIR(info.st_mode)) return kShellOpenPathNotFound;
  }
  if (!start.file.empty()) {
    const std::string filePath = ShellFilePath(start.file, start.workingFolder);
    struct stat info {};
    if (::stat(filePath.c_str(), &info) != 0) {
      return errno == EACCES                         ? kShellOpenAccessDenied
             : (errno == ENOENT || errno == ENOTDIR) ? kShellOpenFileNotFound
                                                     : kShellOpenFailed;
    }
    // Wine and the desktop's opener both have to read the file.
    if (::access(filePath.c_str(), R_OK) != 0) return errno == EACCES ? kShellOpenAccessDenied : kShellOpenFailed;
  }
  if (start.program.empty()) return kShellOpenNoAssociation;
  return Launch(start.program, start.arguments, EnvironmentWith(start.environment), start.workingFolder);
}

}  // namespace sw2
