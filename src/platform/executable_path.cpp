#include "platform/executable_path.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/file_handle.h"

namespace sw2 {

std::string ExecutablePath() {
  static const char kSelf[] = "/proc/self/exe";
  // readlink does not say how long the target is; grow until it fits with room to spare,
  // since a result that fills the buffer exactly may have been cut short.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink(kSelf, buffer.data(), buffer.size());
    if (n < 0) throw MakeIoError(errno, kSelf);
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

std::string ExecutableFolder() {
  const std::string path = ExecutablePath();
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace sw2
