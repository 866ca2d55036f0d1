#include "platform/run_folder.h"

#include <stdlib.h>

namespace sw2 {

std::optional<std::string> CreateRunFolder(const std::string& parent) {
  std::string pattern = parent.empty() ? "." : parent;
  if (pattern.back() != '/') pattern += '/';
  pattern += "slotwright2-run-XXXXXX";
  // mkdtemp creates the folder with mode 0700 under a name no one had.
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  return pattern + "/";
}

}  // namespace sw2
