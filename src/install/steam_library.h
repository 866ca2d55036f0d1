#pragma once
// Reading Steam's own records of where games are: libraryfolders.vdf lists the libraries (a
// folder holding steamapps/), and each installed game has steamapps/appmanifest_<appid>.acf,
// which names its folder below steamapps/common/.
//
// Both files are Valve's text format: "key" "value" pairs and "key" { ... } blocks, with
// backslash escapes inside quotes and // comments. Reading is forgiving: whatever stands
// before a fault in the file is used, and a file that cannot be read gives nothing. Blocks
// nested more than 16 deep count as a fault. Reading a text costs time and memory in
// proportion to its length, however it is nested.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path_case.h"

namespace sw2 {

// The library folders that a libraryfolders.vdf text lists, in file order: every "path"
// value (the current layout), and the numbered "1" "/path" entries of the older layout; at
// most kMaxLibraries of them.
std::vector<std::string> LibraryFoldersIn(std::string_view vdfText);

struct AppManifest {
  std::string appId;       // e.g. "282030"
  std::string installDir;  // the folder's name below steamapps/common/
};

// The app id and install folder that an appmanifest_*.acf text names, or nothing when either
// is missing or the install folder is not one plain folder name.
std::optional<AppManifest> ParseAppManifest(std::string_view acfText);

// The libraries of the Steam installation at `steamRoot`: the root itself, then those its
// steamapps/libraryfolders.vdf lists (at most kMaxLibraries). Paths as written (no trailing
// '/'), each once.
std::vector<std::string> SteamLibraries(const std::string& steamRoot, SearchDeadline deadline = SearchDeadline::max());

// Steam's records are a few kilobytes; a file far larger is not one of them and is not read.
constexpr std::size_t kMaxLibraryFoldersBytes = 1 << 20;  // libraryfolders.vdf lists every app of every library
constexpr std::size_t kMaxAppManifestBytes = 64 << 10;    // one game's appmanifest_*.acf
// Libraries taken from one libraryfolders.vdf; a player has a handful.
constexpr std::size_t kMaxLibraries = 256;

// The manifests in `steamappsFolder`, in name order, reading at most `maxManifests` files of at
// most kMaxAppManifestBytes each. Stops listing the folder and reading manifests once
// `deadline` has passed, with what it has by then: a folder of a million entries or thousands
// of large manifests costs no more than the time given.
std::vector<AppManifest> ReadAppManifests(const std::string& steamappsFolder, std::size_t maxManifests,
                                          SearchDeadline deadline = SearchDeadline::max());

// The text of a small file, or nothing when it cannot be read, is no regular file or is larger
// than `maxBytes`.
std::optional<std::string> ReadSmallTextFile(const std::string& path, std::size_t maxBytes = kMaxLibraryFoldersBytes);

// The path with every link resolved, or `path` itself when it cannot be resolved (missing):
// the one spelling under which a Steam library or game folder is recognised.
std::string RealPathOr(const std::string& path);

}  // namespace sw2
