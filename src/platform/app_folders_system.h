#pragma once
// Each system's side of app_folders.cpp, which decides and makes the editor's folders the same
// way everywhere: where installed mode puts them, and the file system calls that takes
// (app_folders_system.cpp on Linux, windows/app_folders_system.cpp on Windows). Only
// app_folders.cpp uses this.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/app_folders.h"
#include "platform/environment.h"

namespace sw2::app_folders_system {

// Installed mode's folders (app_folders.h), or nullopt when the system has no place for them
// (Linux: no home folder; Windows: APPDATA is not an absolute path).
std::optional<AppFolders> InstalledAppFolders(const EnvironmentLookup& environment);

// Whether anything has the name `path`, a dangling link too.
bool Exists(const std::string& path);

// How much of `folder` is its root, which is never created: nothing on Linux (a leading '/'
// makes an empty first name), "C:\" or "\\server\share\" on Windows.
std::size_t RootLength(const std::string& folder);

// Creates the one folder `path` whose parent exists, private to the user where the system has
// such a thing; an existing folder is left as it is. Raises an IoError "Unable to create folder
// <path>: <reason>" otherwise (also when something that is no folder has its name).
void CreateOneFolder(const std::string& path);

}  // namespace sw2::app_folders_system
