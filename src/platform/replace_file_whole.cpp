// The one-call form of ReplacementFile, the same on both systems.
#include "platform/atomic_file.h"

namespace sw2 {

void ReplaceFileWhole(const std::string& target, std::span<const std::uint8_t> bytes, LinkPolicy links) {
  ReplacementFile file(target, links);
  file.Write(bytes);
  file.Commit();
}

}  // namespace sw2
