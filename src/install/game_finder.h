#pragma once
// Finding the game where players have it installed, so that the editor can offer it instead
// of asking for carma2.exe.
//
// A game folder holds carma2.exe and a data/ folder (letter case does not matter:
// CARMA2.EXE and DATA/ count). The places looked at, in this order:
//   Steam     each library of ~/.steam/steam and ~/.local/share/Steam ("Steam") and of
//             ~/.var/app/com.valvesoftware.Steam/.local/share/Steam ("Steam (Flatpak)"): the
//             libraries are those listed in steamapps/libraryfolders.vdf; each of their
//             steamapps/appmanifest_*.acf names a folder below steamapps/common/.
//   Wine      $WINEPREFIX ("Wine prefix <path>") and ~/.wine ("Wine prefix ~/.wine").
//   ~/Games   where Lutris ("Lutris") and Heroic (~/Games/Heroic, "Heroic") put games and
//             their Wine prefixes.
//   Bottles   each bottle in ~/.local/share/bottles/bottles/ ("Bottles") and in
//             ~/.var/app/com.usebottles.bottles/data/bottles/bottles/ ("Bottles (Flatpak)").
// Inside a Wine prefix only the usual install folders below drive_c/ are searched
// (Program Files*, GOG Games, Games), a few levels deep.
// On Windows the places are Steam, GOG's registry entries and the install folders, as
// install/windows/game_places.h says, and folders end in '\'.
//
// The search is bounded so that start-up never stalls on a big home folder: it reads a
// limited number of folder entries in all, goes a limited number of levels deep, does not
// descend into folders with very many entries nor into a game folder it found, and never
// follows a symbolic link to a folder while descending (so links out of the searched places
// and link loops are harmless), and stops when its time is up - also inside a step: listing a
// big steamapps/ folder, reading manifests (each of at most 64 KB), a look-up regardless of
// letter case that lists a folder. Folders are searched level by
// level, so a shallow install is found before the budget goes to deep trees. Nothing is
// written.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace sw2 {

struct GameInstall {
  std::string folder;      // the game folder as found, ending in '/'
  std::string source;      // where it comes from, for people: "Steam", "Wine prefix ~/.wine", ...
  std::string steamAppId;  // for a Steam install, the app id its manifest names; else empty
};

struct GameSearchLimits {
  std::size_t maxEntries = 60000;          // folder entries read in all
  std::size_t maxEntriesPerPlace = 20000;  // of those, for one searched place (one prefix, ~/Games, ...)
  std::size_t maxFolderEntries = 5000;     // a folder with more entries is not descended into
  int maxDepth = 4;                        // levels below a searched place, or below a Wine prefix's drive_c
  int maxDepthInPrefix = 5;                // levels below drive_c/ (GOG Galaxy's Program Files (x86)/GOG Galaxy/Games/<game>)
  std::size_t maxManifests = 2000;         // manifests read in one Steam library
  // Wall-clock time for the whole search. The entry budget takes a few tens of milliseconds
  // on a warm disk; this one is for a cold disk or a network home, where each folder costs a
  // seek: the search then ends with what it has found so far.
  std::chrono::milliseconds maxTime{300};
};

// True when `folder` holds carma2.exe (a file) and a data/ folder, in any letter case.
bool IsGameFolder(const std::string& folder);

// Every game folder found, in the order of the places above; a folder reached more than once
// (through links, or listed by two places) is given once, with the first place that found it.
// HOME and WINEPREFIX come from `environment`; without HOME only $WINEPREFIX is searched.
std::vector<GameInstall> FindGameInstalls(const EnvironmentLookup& environment, const GameSearchLimits& limits = {});

}  // namespace sw2
