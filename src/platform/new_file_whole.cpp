// The one-call form of CreateNewFileFrom, the same on both systems.
#include <algorithm>

#include "platform/new_file.h"

namespace sw2 {

bool CreateNewFileWhole(const std::string& path, std::span<const std::uint8_t> bytes) {
  return CreateNewFileFrom(path, [bytes](std::span<std::uint8_t> buffer) mutable {
    const std::size_t n = std::min(buffer.size(), bytes.size());
    std::copy_n(bytes.begin(), n, buffer.begin());
    bytes = bytes.subspan(n);
    return n;
  });
}

}  // namespace sw2
