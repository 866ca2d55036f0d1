/*
 * Looks variables up in the process environment, with the password database as a second source for
 * HOME, and normalises absolute paths.
 */
#include "platform/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace sw2 {
namespace {

std::optional<std::string> HomeFromPasswordDatabase() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit; 16384 bytes then serve.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // A user without an entry is no error: the call returns 0 and leaves found null.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] == '\0')
    return std::nullopt;
  // Copied because pw_dir points into buffer, which ends here.
  return std::string(found->pw_dir);
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    // A variable set to empty text counts as set, so an empty HOME gets no fallback.
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    if (name == "HOME") return HomeFromPasswordDatabase();
    return std::nullopt;
  };
}

std::optional<std::string> AbsolutePathValue(const std::optional<std::string>& value) {
  if (!value || value->empty() || value->front() != '/') return std::nullopt;
  std::string path = *value;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace sw2
