#pragma once
// Reading Steam's own records of where games are: libraryfolders.vdf lists the libraries (a
// folder holding steamapps/), and each installed game has steamapps/appmanifest_<appid>.acf,
// which names its folder below steamapps/common/.
//
// Both files are Valve's text format: "key" "value" pairs and "key" { ... } blocks, with
// backslash escapes inside quotes and // comments. Reading is forgiving: whatever stands
// before a fault in the file is used, and a file that cannot be read gives nothing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw2 {

// The library folders that a libraryfolders.vdf text lists, in file order: every "path"
// value (the current layout), and the numbered "1" "/path" entries of the older layout.
std::vector<std::string> LibraryFoldersIn(std::string_view vdfText);

struct AppManifest {
  std::string appId;       // e.g. "282030"
  std::string installDir;  // the folder's name below steamapps/common/
};

// The app id and install folder that an appmanifest_*.acf text names, or nothing when either
// is missing or the install folder is not one plain folder name.
std::optional<AppManifest> ParseAppManifest(std::string_view acfText);

// The libraries of the Steam installation at `steamRoot`: the root itself, then those its
// steamapps/libraryfolders.vdf lists. Paths as written (no trailing '/'), each once.
std::vector<std::string> SteamLibraries(const std::string& steamRoot);

// The manifests in `steamappsFolder`, in name order, reading at most `maxManifests` files.
std::vector<AppManifest> ReadAppManifests(const std::string& steamappsFolder, std::size_t maxManifests);

// The text of a small file, or nothing when it cannot be read or is larger than `maxBytes`
// (Steam's records are a few kilobytes; anything far larger is not one of them).
std::optional<std::string> ReadSmallTextFile(const std::string& path, std::size_t maxBytes = 1 << 20);

// The path with every link resolved, or `path` itself when it cannot be resolved (missing):
// the one spelling under which a Steam library or game folder is recognised.
std::string RealPathOr(const std::string& path);

}  // namespace sw2
