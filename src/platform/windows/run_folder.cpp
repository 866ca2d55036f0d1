#include "platform/run_folder.h"

#include <windows.h>

#include <random>

#include "platform/path_text.h"
#include "platform/windows/wide_text.h"

namespace sw2 {

std::optional<std::string> CreateRunFolder(const std::string& parent) {
  const std::string base = (parent.empty() ? std::string(".\\") : WithTrailingDelimiter(parent)) + "slotwright2-run-";
  // Lower case only: Windows names ignore letter case, so "Ab" and "aB" would be one name.
  constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kCharacters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string folder = base;
    for (int i = 0; i < 6; ++i) folder += kCharacters[pick(source)];
    // CreateDirectoryW makes a new folder or fails: a name that exists in any form (a folder,
    // a file, a junction planted under it) is never taken.
    if (::CreateDirectoryW(windows::Widen(folder).c_str(), nullptr)) return folder + "\\";
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace sw2
