#pragma once
// Scratch folders and byte files for tests, and a way to provoke real permission failures
// while the tests run as root (root ignores permission bits).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sw2::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it.
// The folder is open to every user so that unprivileged steps can reach it. On Windows its
// name holds a "ü", so that every test there goes through a path outside ASCII.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // The folder with a trailing '/' ('\' on Windows).
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);
bool FileExists(const std::string& path);

#ifndef _WIN32
// Runs `step` in a child process as an unprivileged user (nobody) when the tests run as
// root, otherwise as the current user, and returns the text the step returned, or
// "exception: <message>" when it threw. Used with files made read-only by chmod, which
// bind only unprivileged users.
std::string RunUnprivileged(const std::function<std::string()>& step);

// Runs `step` in a child process after `prepare` (e.g. lowering a resource limit) and
// returns what it returned, or "exception: <message>", or "killed by signal <n>" when the
// child ended by a signal before it could answer.
std::string RunInChild(const std::function<void()>& prepare, const std::function<std::string()>& step);
#endif

}  // namespace sw2::test
