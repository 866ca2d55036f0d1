/*
 * Converts between UTF-8 text and path objects by way of char8_t, and splits or completes folder
 * names at the system's delimiters.
 */
#include "platform/path_text.h"

namespace sw2 {

std::filesystem::path PathFromUtf8(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool IsPathDelimiter(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

std::string WithTrailingDelimiter(std::string folder) {
  if (!folder.empty() && IsPathDelimiter(folder.back())) return folder;
#ifdef _WIN32
  folder += '\\';
#else
  folder += '/';
#endif
  return folder;
}

std::string FolderOf(const std::string& path) {
  // `i` is one past the character looked at, so the delimiter stays in the result: "a/b" gives
  // "a/".
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathDelimiter(path[i - 1])) return path.substr(0, i);
  }
  return std::string();
}

}  // namespace sw2
