/*
 * Finds the spelling a path really has on disk when only its letter case may differ. The path is
 * tried as written first; only if that fails is it walked component by component, listing a folder
 * for each one that is missing. Each look-up builds on the spelling found for the folders before
 * it.
 */
#include "platform/path_case.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/ascii_case.h"

namespace sw2 {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::optional<std::string> FindCaseVariant(const std::string& folder, const std::string& name, SearchDeadline deadline) {
  std::error_code ec;
  std::vector<std::string> matches;
  const std::string listed = folder.empty() ? std::string(".") : folder;
  for (std::filesystem::directory_iterator it(listed, ec), end; !ec && it != end; it.increment(ec)) {
    // Matches found so far are dropped too: an unfinished listing cannot tell which is first in
    // name order.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    const std::string entry = it->path().filename().string();
    if (EqualIgnoringAsciiCase(entry, name)) matches.push_back(entry);
  }
  if (matches.empty()) return std::nullopt;
  // Listing order is arbitrary, so the smallest name makes the choice repeatable: "DATA" wins over
  // "Data".
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string ResolveCaseInsensitive(const std::string& folder, const std::string& relative, SearchDeadline deadline) {
  // The common case, one look-up: every component exists as written.
  if (!relative.empty() && Exists(folder + relative)) return folder + relative;
  std::string result = folder;
  std::size_t start = 0;
  bool resolving = true;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string component = relative.substr(start, end - start);
    const bool last = end == relative.size();
    // Empty components, "." and ".." are copied as they are, so "a//b" keeps both slashes.
    if (resolving && !component.empty() && component != "." && component != ".." &&
        !Exists(result + component)) {
      if (const auto variant = FindCaseVariant(result, component, deadline)) {
        result += *variant;
      } else {
        result += component;
        // Nothing can exist below a missing component, so no further folder is listed.
        resolving = false;
      }
    } else {
      result += component;
    }
    if (!last) result += '/';
    start = end + 1;
  }
  return result;
}

}  // namespace sw2
