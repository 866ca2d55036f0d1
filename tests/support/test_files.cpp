/*
 * Gives the tests scratch folders, whole-file reads and writes, and steps run in a forked child,
 * through POSIX calls. The child sends its text back through a pipe, so a step that drops
 * privileges, lowers a limit or dies leaves the test process as it was. RunUnprivileged is
 * RunInChild with a preparation that gives up root.
 */
#include "support/test_files.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sw2::test {

ScratchDir::ScratchDir() {
  // mkdtemp replaces the six X in place, so the string must be writable and holds the real folder
  // name afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "sw2-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  ::chmod(pattern.c_str(), 0777);
  path_ = pattern + "/";
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Make everything removable again, whatever a test did to the permissions.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // chmod follows links and would change a target that may lie outside the folder. A folder is
    // opened up here before increment descends into it.
    if (!it->is_symlink()) ::chmod(it->path().c_str(), 0777);
  }
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
  // lstat looks at a link itself, so a dangling link counts as existing.
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string RunInChild(const std::function<void()>& prepare, const std::function<std::string()>& step) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(fds[0]);
    std::string result;
    try {
      prepare();
      result = step();
    } catch (const std::exception& e) {
      result = std::string("exception: ") + e.what();
    }
    const char* p = result.data();
    std::size_t left = result.size();
    // write may take only part of the text, so the loop goes on from where it stopped.
    while (left > 0) {
      const ssize_t n = ::write(fds[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  // Reads to the end of the pipe before waiting: a child with more text than the pipe holds would
  // block in write and never exit.
  std::string result;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (result.empty() && WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return result;
}

std::string RunUnprivileged(const std::function<std::string()>& step) {
  return RunInChild(
      [] {
        if (::geteuid() == 0) {
          constexpr uid_t kNobody = 65534;
          // The groups go first, because after setuid the process may no longer change them.
          if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            throw std::runtime_error("cannot drop privileges");
        }
      },
      step);
}

}  // namespace sw2::test
