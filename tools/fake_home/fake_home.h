#pragma once
// Home folders with the game installed the ways players install it: Steam libraries with
// their manifests, Wine prefixes, Lutris and Heroic folders. Used by the game search's tests
// and benchmark, and by sw2_make_fake_home for tests that start the installed editor.
// Every function creates missing folders and raises std::filesystem::filesystem_error or
// std::runtime_error when something cannot be made.
#include <string>
#include <vector>

namespace sw2::fake {

enum class LetterCase { kLower, kUpper };

// A stand-in game in `folder`: carma2.exe and data/savedgames.ars holding the demo savegame
// (CARMA2.EXE, DATA/SAVEDGAMES.ARS with kUpper, as a copy from a Windows disk has them).
void MakeGameFolder(const std::string& folder, LetterCase letterCase = LetterCase::kLower);

// A Steam installation at `root`: root/steamapps/libraryfolders.vdf listing the root itself
// and each of `otherLibraries` (absolute paths), and a steamapps/ folder in each.
void MakeSteamInstall(const std::string& root, const std::vector<std::string>& otherLibraries = {});

// A game in the Steam library `library`: steamapps/appmanifest_<appId>.acf naming
// `installDir`, and steamapps/common/<installDir>/ made by MakeGameFolder (or left empty
// without `withGame`). Returns the game folder, ending in '/'.
std::string AddSteamGame(const std::string& library, const std::string& appId, const std::string& installDir,
                         bool withGame = true);

// A Wine prefix at `prefix` as wine makes it: system.reg, user.reg, drive_c/ with windows/,
// Program Files/ and users/, and dosdevices/ whose c: and z: are links to drive_c and /.
void MakeWinePrefix(const std::string& prefix);

// A big home for the search's benchmark: `steamGames` other games in a Steam library (each a
// folder of `filesPerGame` files), a Wine prefix whose windows/ holds `windowsFiles` files,
// and `lutrisGames` Lutris prefixes under ~/Games, plus a large plain tree (~/Documents) that
// the search never needs. The game itself is in one of the Lutris prefixes.
struct LargeHomeSize {
  int steamGames = 300;
  int filesPerGame = 40;
  int windowsFiles = 8000;
  int lutrisGames = 30;
  int documents = 20000;
};
void MakeLargeHome(const std::string& home, const LargeHomeSize& size = {});

// A home whose Steam files are built to make a search slow, with no game to find: in
// ~/.local/share/Steam, a libraryfolders.vdf listing `listedLibraries` libraries that do not
// exist; a steamapps/ holding `nestedManifests` manifests of `nestedManifestBytes` each that
// nest "a{b c " (a block holding a pair and the next block) as deep as they go (hard links to one file, so they cost one file's space),
// `plainManifests` valid manifests of games that are not installed, `folderEntries` other
// empty files, and the common/ folder spelled "Common", so that every manifest's look-up
// lists the big folder regardless of letter case.
struct HostileSteamSize {
  int listedLibraries = 20000;
  int nestedManifests = 200;
  int nestedManifestBytes = 880 << 10;
  int plainManifests = 50;
  int folderEntries = 20000;
};
void MakeHostileSteamHome(const std::string& home, const HostileSteamSize& size = {});

// Ready-made homes by name, for sw2_make_fake_home:
//   "steam"  the game from Steam: ~/.local/share/Steam with app 282030 in
//            steamapps/common/Carmageddon2/, and ~/.steam/steam a link to it
//   "wine"   the game from GOG in ~/.wine/drive_c/GOG Games/Carmageddon 2/
//   "none"   an empty home
// Returns the game folder (ending in '/'), or "" for "none"; an unknown name raises
// std::invalid_argument.
std::string MakeHome(const std::string& home, const std::string& kind);

}  // namespace sw2::fake
