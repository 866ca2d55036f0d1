// Reading into a new vector, and reading a whole file, are the same on every system: built on
// ReadInto and Length, so they live apart from the system-specific handles.
#include "platform/file_handle.h"

namespace sw2 {

std::vector<std::uint8_t> FileHandle::ReadAt(std::int64_t position, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  bytes.resize(ReadInto(position, bytes));
  return bytes;
}

std::vector<std::uint8_t> FileHandle::ReadAll() {
  // The size is a hint only: the game may append while we read.
  // Asking for one byte more tells whether it grew, without a second read when it did not.
  const auto size = static_cast<std::size_t>(Length());
  std::vector<std::uint8_t> all = ReadAt(0, size + 1);
  if (all.size() <= size) return all;
  for (;;) {
    const std::vector<std::uint8_t> more = ReadAt(static_cast<std::int64_t>(all.size()), 64 * 1024);
    if (more.empty()) return all;
    all.insert(all.end(), more.begin(), more.end());
  }
}

}  // namespace sw2
