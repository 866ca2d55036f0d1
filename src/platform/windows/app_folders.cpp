/*
 * Works out where settings, exchange and working files go on Windows, and creates folders on
 * request. DecideAppFolders only builds paths, touching the disk just to look for config.ini.
 * CreatePrivateFolders makes the missing levels of a path and throws IoError at the first it
 * cannot provide.
 */
#include "platform/app_folders.h"

#include <windows.h>

#include "platform/errors.h"
#include "platform/path_text.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

constexpr const char* kAppFolderName = "Slotwright2";

DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(windows::Widen(path).c_str()); }

bool Exists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

AppFolders DecideAppFolders(const std::string& executableFolder, const EnvironmentLookup& environment) {
  AppFolders folders;
  const std::optional<std::string> appData = AbsolutePathValue(environment("APPDATA"));
  // Names are appended directly, so executableFolder must already end in a delimiter.
  if (Exists(executableFolder + "config.ini") || !appData) {
    folders.portable = true;
    folders.configFile = executableFolder + "config.ini";
    folders.exchangeFolder = executableFolder + "exchange\\";
    folders.workingFolderParent = executableFolder;
    return folders;
  }
  const std::string settings = WithTrailingDelimiter(*appData) + kAppFolderName + "\\";
  folders.configFile = settings + "config.ini";
  folders.exchangeFolder = settings + "exchange\\";
  // Working files belong to this machine: the local folder, not the roaming one, when there is one.
  const std::optional<std::string> local = AbsolutePathValue(environment("LOCALAPPDATA"));
  folders.workingFolderParent = WithTrailingDelimiter(local ? *local : *appData) + kAppFolderName + "\\";
  return folders;
}

void CreatePrivateFolders(const std::string& folder) {
  // With a root length of 3, C:\a\b tries C:\a, then C:\a\b.
  std::size_t start = windows::RootLength(folder);
  while (start < folder.size()) {
    std::size_t end = start;
    while (end < folder.size() && !IsPathDelimiter(folder[end])) ++end;
    const std::string path = folder.substr(0, end);
    start = end + 1;
    // The end == 0 test also keeps back() off an empty string.
    if (end == 0 || IsPathDelimiter(path.back())) continue;  // a doubled delimiter
    if (::CreateDirectoryW(windows::Widen(path).c_str(), nullptr)) continue;
    // Read before IsFolder, whose own system call may overwrite it.
    const DWORD error = ::GetLastError();
    // Folders the user may not create in (C:\Users) usually exist already.
    if (IsFolder(path)) continue;
    // Here "already exists" means a non-folder holds the name.
    const DWORD code = error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error;
    throw IoError(static_cast<int>(code), "Unable to create folder " + path + ": " + windows::SystemMessage(code));
  }
}

}  // namespace sw2
