#include "platform/run_folder.h"

#include <windows.h>

#include <mutex>
#include <random>
#include <string_view>
#include <vector>

#include "platform/delete_directory.h"
#include "platform/path_text.h"
#include "platform/process_and_links.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

constexpr std::string_view kPrefix = "slotwright2-run-";
constexpr std::size_t kEndingLength = 6;

std::mutex g_foldersMutex;
std::vector<std::string>& MadeFolders() {
  static std::vector<std::string> folders;
  return folders;
}

std::string Base(const std::string& parent) {
  return parent.empty() ? std::string(".\\") : WithTrailingDelimiter(parent);
}

// The pid in `name` when it is exactly slotwright2-run-<pid>-xxxxxx, else 0.
DWORD PidInName(std::string_view name) {
  if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
  name.remove_prefix(kPrefix.size());
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 10 || name.size() != dash + 1 + kEndingLength) return 0;
  unsigned long long pid = 0;
  for (const char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + static_cast<unsigned>(c - '0');
  }
  for (const char c : name.substr(dash + 1)) {
    const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alphanumeric) return 0;
  }
  return pid > 0 && pid <= 0xffffffffull && name[0] != '0' ? static_cast<DWORD>(pid) : 0;
}


BOOL WINAPI RemoveFoldersOnConsoleEvent(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    std::lock_guard<std::mutex> lock(g_foldersMutex);
    // The program goes on meanwhile and may add a working file after a pass listed the folder;
    // once the folder itself is gone, nothing can be added to it any more.
    for (const std::string& folder : MadeFolders()) {
      for (int pass = 0; pass < 1000 && !DeleteDirectory(folder); ++pass) {
        if (::GetFileAttributesW(windows::Widen(folder).c_str()) == INVALID_FILE_ATTRIBUTES) break;
      }
    }
  }
  return FALSE;  // the default handler ends the process
}

}  // namespace

std::size_t RemoveAbandonedRunFolders(const std::string& parent) {
  const std::string base = Base(parent);
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(windows::Widen(base + std::string(kPrefix) + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  std::vector<std::string> abandoned;
  do {
    const std::string name = windows::Narrow(found.cFileName);
    const DWORD pid = PidInName(name);
    const bool plainFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                             (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    if (pid != 0 && pid != ::GetCurrentProcessId() && plainFolder && ProcessIsGone(pid)) abandoned.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::size_t removed = 0;
  for (const std::string& name : abandoned) removed += DeleteDirectory(base + name) ? 1 : 0;
  return removed;
}

std::optional<std::string> CreateRunFolder(const std::string& parent) {
  RemoveAbandonedRunFolders(parent);
  const std::string base = Base(parent) + std::string(kPrefix) + std::to_string(::GetCurrentProcessId()) + "-";
  // Lower case only: Windows names ignore letter case, so "Ab" and "aB" would be one name.
  constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kCharacters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string folder = base;
    for (std::size_t i = 0; i < kEndingLength; ++i) folder += kCharacters[pick(source)];
    // CreateDirectoryW makes a new folder or fails: a name that exists in any form (a folder,
    // a file, a junction planted under it) is never taken.
    if (::CreateDirectoryW(windows::Widen(folder).c_str(), nullptr)) {
      std::lock_guard<std::mutex> lock(g_foldersMutex);
      MadeFolders().push_back(folder + "\\");
      return folder + "\\";
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

void RemoveRunFoldersOnTermination() { ::SetConsoleCtrlHandler(RemoveFoldersOnConsoleEvent, TRUE); }

}  // namespace sw2
