#include "platform/app_folders_system.h"

#include <windows.h>

#include "platform/errors.h"
#include "platform/path_text.h"
#include "platform/windows/wide_text.h"

namespace sw2::app_folders_system {
namespace {

constexpr const char* kAppFolderName = "Slotwright2";

DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(windows::Widen(path).c_str()); }

bool IsFolder(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::optional<AppFolders> InstalledAppFolders(const EnvironmentLookup& environment) {
  const std::optional<std::string> appData = AbsolutePathValue(environment("APPDATA"));
  if (!appData) return std::nullopt;
  AppFolders folders;
  const std::string settings = WithTrailingDelimiter(*appData) + kAppFolderName + "\\";
  folders.configFile = settings + "config.ini";
  folders.exchangeFolder = settings + "exchange\\";
  return folders;
}

bool Exists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

std::size_t RootLength(const std::string& folder) { return windows::RootLength(folder); }

void CreateOneFolder(const std::string& path) {
  // The new folder takes the permissions of the one it is made in, which below %APPDATA% are
  // the user's own.
  if (::CreateDirectoryW(windows::Widen(path).c_str(), nullptr)) return;
  const DWORD error = ::GetLastError();
  // Folders the user may not create in (C:\Users) usually exist already.
  if (IsFolder(path)) return;
  const DWORD code = error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error;
  throw IoError(static_cast<int>(code), "Unable to create folder " + path + ": " + windows::SystemMessage(code));
}

}  // namespace sw2::app_folders_system
