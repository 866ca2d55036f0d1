#pragma once
// Where the game search looks on Windows, so a test can point it at registry keys and folders
// of its own. FindGameInstalls (install/game_finder.h) searches WindowsGamePlaces::Default.
//
// The places, in this order:
//   Steam     SteamPath of HKEY_CURRENT_USER\Software\Valve\Steam (InstallPath of
//             HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\Valve\Steam when that is missing), source
//             "Steam": each library of its steamapps\libraryfolders.vdf; each
//             steamapps\appmanifest_*.acf names a folder below steamapps\common\.
//   GOG       each key below HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\GOG.com\Games (where the
//             32-bit GOG installers write) and below HKEY_LOCAL_MACHINE\SOFTWARE\GOG.com\Games,
//             its value "path"; source "GOG".
//   Folders   %ProgramFiles(x86)%, %ProgramFiles%, and GOG Games and Games on the system drive
//             (%SystemDrive%, else C:), searched a few levels deep within the limits of
//             GameSearchLimits; source: the searched folder ("C:\Program Files (x86)").
// A game folder found twice (through a junction, or by two places) is given once, with the
// first place that found it. Folders are given with a trailing '\'.
#include <string>
#include <utility>
#include <vector>

#include "install/game_finder.h"
#include "install/windows/registry.h"
#include "platform/environment.h"

namespace sw2::windows {

struct WindowsGamePlaces {
  // Keys holding Steam's own folder, the first that names one counts: key and value name.
  std::vector<std::pair<RegistryKey, std::string>> steamRoots;
  // Keys whose subkeys are installed games with a value "path".
  std::vector<RegistryKey> gogGames;
  // Folders searched a few levels deep, absolute.
  std::vector<std::string> installFolders;

  // The places above, the folders taken from `environment`.
  static WindowsGamePlaces Default(const EnvironmentLookup& environment);
};

std::vector<GameInstall> FindGameInstallsIn(const WindowsGamePlaces& places, const GameSearchLimits& limits);

}  // namespace sw2::windows
