/*
 * Walks a PATH value entry by entry and returns the first candidate that passes the executable
 * test, or nothing once the last entry fails. Relative and empty entries are joined to the current
 * folder first.
 */
#include "install/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace sw2 {
namespace {

std::string CurrentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string DefaultSearchPath() {
  // With no buffer, confstr only reports the size needed, so the second call can fill a string of
  // that length.
  std::string value(::confstr(_CS_PATH, nullptr, 0), '\0');
  ::confstr(_CS_PATH, value.data(), value.size());
  if (!value.empty()) value.pop_back();  // confstr counts the terminating NUL
  return value;
}

}  // namespace

std::optional<std::string> FindProgramOnPath(const std::string& name, const std::optional<std::string>& searchPath) {
  // A name with a slash is a path already, which a shell would not look up on PATH.
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  const std::string folders = searchPath ? *searchPath : DefaultSearchPath();
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = folders.find(':', start);
    const std::string entry = folders.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    std::string folder = entry.empty() ? std::string(".") : entry;  // an empty entry means the current folder
    if (folder.front() != '/') folder.insert(0, CurrentFolder() + "/");
    const std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string::npos) return std::nullopt;
    // After a trailing colon start equals the length, and substr there still gives the empty last
    // entry.
    start = colon + 1;
  }
}

}  // namespace sw2
