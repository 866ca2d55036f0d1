// The clean-up of killed writers' files, the same on both systems (see file_lock.h).
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_lock.h"
#include "platform/path_text.h"

namespace sw2 {
namespace {

constexpr std::string_view kTemporaryMark = ".sw2-temp-";

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The <owner> of `entry` when it is exactly `<owner>.sw2-temp-<n>-<m>`.
std::optional<std::string_view> TemporaryOwner(std::string_view entry) {
  const std::size_t mark = entry.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  const std::string_view numbers = entry.substr(mark + kTemporaryMark.size());
  const std::size_t dash = numbers.find('-');
  if (dash == std::string_view::npos || !AllDigits(numbers.substr(0, dash)) || !AllDigits(numbers.substr(dash + 1)))
    return std::nullopt;
  return entry.substr(0, mark);
}

}  // namespace

void RemoveLeftoversUnderLock(const FileLock& held, const std::function<bool(std::string_view owner)>& ownedByLockedFile) {
  namespace fs = std::filesystem;
  const fs::path folder = PathFromUtf8(held.folder());
  std::vector<fs::path> leftovers;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = Utf8FromPath(it->path().filename());
    const std::optional<std::string_view> owner = TemporaryOwner(entry);
    if (!owner || !ownedByLockedFile(*owner)) continue;
    std::error_code statusError;
    if (it->symlink_status(statusError).type() == fs::file_type::regular && !statusError) leftovers.push_back(it->path());
  }
  for (const fs::path& leftover : leftovers) {
    std::error_code statusError;
    // Looked at again just before: only a regular file goes, never what took its name meanwhile.
    if (fs::symlink_status(leftover, statusError).type() == fs::file_type::regular) fs::remove(leftover, statusError);
  }
}

}  // namespace sw2
