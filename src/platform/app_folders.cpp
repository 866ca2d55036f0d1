// Deciding the editor's folders and making them, the same on every system; where installed
// mode puts them and the file system calls are each system's own (app_folders_system.h).
#include "platform/app_folders.h"

#include "platform/app_folders_system.h"
#include "platform/path_text.h"

namespace sw2 {

AppFolders DecideAppFolders(const std::string& executableFolder, const EnvironmentLookup& environment) {
  if (!app_folders_system::Exists(executableFolder + "config.ini")) {
    if (std::optional<AppFolders> installed = app_folders_system::InstalledAppFolders(environment)) return *installed;
  }
  AppFolders folders;
  folders.portable = true;
  folders.configFile = executableFolder + "config.ini";
  folders.exchangeFolder = WithTrailingDelimiter(executableFolder + "exchange");
  return folders;
}

void CreatePrivateFolders(const std::string& folder) {
  std::size_t start = app_folders_system::RootLength(folder);
  while (start < folder.size()) {
    std::size_t end = start;
    while (end < folder.size() && !IsPathDelimiter(folder[end])) ++end;
    const std::string path = folder.substr(0, end);
    start = end + 1;
    if (path.empty() || IsPathDelimiter(path.back())) continue;  // the root, or a doubled delimiter
    app_folders_system::CreateOneFolder(path);
  }
}

}  // namespace sw2
