#pragma once
// Where the editor keeps its own files: the settings file and the folder the exchange-file
// dialog opens in.
//
// Portable mode, when a file named config.ini exists beside the executable (a build folder,
// a USB stick, a folder copied from Windows): both are beside the executable, so the
// editor and its files travel together.
//
// Installed mode otherwise, in the freedesktop places, since the executable's folder
// (/usr/bin) is not the user's to write:
//   settings file     $XDG_CONFIG_HOME/slotwright2/config.ini   (~/.config/slotwright2/config.ini)
//   exchange files    $XDG_DATA_HOME/slotwright2/exchange/      (~/.local/share/slotwright2/exchange/)
// An XDG variable that is unset, empty or not an absolute path counts as unset. When the home
// folder is unknown too (no HOME, no password entry) there is nowhere else to go, and the
// editor stays portable.
//
// On Windows installed mode uses the user's application data folders:
//   settings file     %APPDATA%\Slotwright2\config.ini
//   exchange files    the folder %APPDATA%\Slotwright2\exchange
// and stays portable when APPDATA is not an absolute path. Folders end in '\' there.
#include <string>

#include "platform/environment.h"

namespace sw2 {

struct AppFolders {
  bool portable = false;
  std::string configFile;           // full path of config.ini
  std::string exchangeFolder;       // ends in '/'
};

// Decides the folders for an executable in `executableFolder` (ending in a delimiter). Only
// looks at the file system to see whether config.ini exists beside the executable; creates
// nothing.
AppFolders DecideAppFolders(const std::string& executableFolder, const EnvironmentLookup& environment);

// Creates `folder` and every missing folder above it; the ones it creates are private to the
// user (mode 0700), as the freedesktop rules ask for the editor's own folders. (On Windows they
// take the permissions of the folder they are made in, which below %APPDATA% are the user's
// own.) An existing folder is left as it is. Raises an IoError "Unable to create folder <path>: <reason>" naming
// the folder that could not be made (also when something that is no folder has its name).
void CreatePrivateFolders(const std::string& folder);

}  // namespace sw2
