/*
 * Finds installed copies of the game by asking the registry for Steam and GOG folders, then
 * walking a few usual install folders. Every hit passes through one Search object, which tests it,
 * drops folders already found and holds the deadline and entry budget. The exact places come
 * before the walks, so they are looked up before walking uses up the budget, and a game found
 * twice keeps its first source.
 */
#include "install/game_finder.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>

#include "install/steam_library.h"
#include "install/windows/game_places.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

using windows::Narrow;
using windows::Widen;

constexpr std::size_t kMaxRegistryGames = 2000;

bool IsDelimiter(char c) { return c == '\\' || c == '/'; }

// `path` with '\' for every '/' (Steam writes c:/program files (x86)/steam into the registry)
// and one trailing '\'.
std::string AsFolder(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  // "c:/games//" becomes "c:\games\"; stopping at three characters keeps the root "C:\" whole, and
  // a bare "C:" gains its backslash here.
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

bool IsAbsolute(const std::string& path) {
  const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                     IsDelimiter(path[2]);
  // The third character must be no delimiter, so "\\server" passes and "\\\server" does not. A
  // drive path needs its delimiter too: "C:games" depends on that drive's current folder.
  const bool network = path.size() >= 3 && IsDelimiter(path[0]) && IsDelimiter(path[1]) && !IsDelimiter(path[2]);
  return drive || network;
}

DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(Widen(path).c_str()); }

// The one spelling under which a folder is recognised when reached twice: its final path,
// compared regardless of letter case as Windows does.
std::wstring IdentityOf(const std::string& folder) {
  std::wstring identity = Widen(RealPathOr(folder));
  while (identity.size() > 3 && (identity.back() == L'\\' || identity.back() == L'/')) identity.pop_back();
  ::CharUpperBuffW(identity.data(), static_cast<DWORD>(identity.size()));
  return identity;
}

// Keeps a reference to the limits, so they must outlive the search. The clock starts at
// construction and covers all places together.
class Search {
 public:
  explicit Search(const GameSearchLimits& limits)
      : limits_(limits), deadline_(std::chrono::steady_clock::now() + limits.maxTime) {}

  void AddIfGame(const std::string& folder, const std::string& source, const std::string& appId = {}) {
    const std::string game = AsFolder(folder);
    if (!IsAbsolute(game) || !IsGameFolder(game)) return;
    const std::wstring identity = IdentityOf(game);
    // The first source wins: a Steam install met again in a folder walk keeps the app id that
    // Steam's manifest gave it.
    if (std::find(seen_.begin(), seen_.end(), identity) != seen_.end()) return;
    seen_.push_back(identity);
    installs_.push_back({game, source, appId});
  }

  void SearchSteam(const std::string& steamRoot) {
    for (const std::string& library : SteamLibraries(AsFolder(steamRoot), deadline_)) {
      if (TimeIsUp()) return;
      const std::string steamapps = AsFolder(library) + "steamapps\\";
      // The manifest limit applies to each library separately, while the deadline is shared by all
      // of them.
      for (const AppManifest& manifest : ReadAppManifests(steamapps, limits_.maxManifests, deadline_)) {
        // One plain folder name: a manifest cannot lead the search out of the library.
        if (manifest.installDir.find_first_of("\\/:") != std::string::npos) continue;
        AddIfGame(steamapps + "common\\" + manifest.installDir, "Steam", manifest.appId);
      }
    }
  }

  // Level by level below `root`, so a shallow install is found before the budget goes to
  // deep trees; links (junctions, symbolic links) are not followed while descending.
  void SearchFolder(const std::string& root) {
    const std::string start = AsFolder(root);
    if (!IsAbsolute(start)) return;
    std::size_t entriesHere = 0;
    std::deque<std::pair<std::string, int>> queue{{start, 0}};
    while (!queue.empty() && !TimeIsUp()) {
      // Copied, not bound by reference, because pop_front destroys the element.
      const auto [folder, depth] = queue.front();
      queue.pop_front();
      if (IsGameFolder(folder)) {
        AddIfGame(folder, WithoutDelimiter(start));
        // A game folder is not searched further, so a copy nested inside it is not reported.
        continue;
      }
      // The root has depth 0. With maxDepth 2, folders two levels down are still tested as games,
      // but their contents are not listed.
      if (depth >= limits_.maxDepth) continue;
      std::vector<std::string> children;
      std::size_t count = 0;
      bool complete = true;
      WIN32_FIND_DATAW found{};
      const HANDLE search = ::FindFirstFileExW(Widen(folder + "*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                               nullptr, FIND_FIRST_EX_LARGE_FETCH);
      if (search == INVALID_HANDLE_VALUE) continue;
      do {
        // Three budgets: all walks together, this root, and this one folder. "." and ".." count
        // towards them as well. Once the root's budget is spent, folders already queued are still
        // tested as games but add no children.
        if (entriesRead_ >= limits_.maxEntries || entriesHere >= limits_.maxEntriesPerPlace ||
            count >= limits_.maxFolderEntries) {
          complete = false;
          break;
        }
        ++entriesRead_;
        ++entriesHere;
        ++count;
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
          children.push_back(folder + Narrow(name) + "\\");
      } while (::FindNextFileW(search, &found));
      ::FindClose(search);
      // A folder with very many entries is no install folder; only part of it was read.
      if (!complete) continue;
      // Sorting makes the order of results, and what a budget cuts off, independent of the order
      // in which the file system lists names.
      std::sort(children.begin(), children.end());
      for (std::string& child : children) queue.emplace_back(std::move(child), depth + 1);
    }
  }

  // Moves the list out, so it is called once, after the last search.
  std::vector<GameInstall> Result() { return std::move(installs_); }

 private:
  static std::string WithoutDelimiter(std::string folder) {
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
  }
  // A spent total entry budget counts as time up too, which ends the current walk and keeps later
  // ones from starting.
  bool TimeIsUp() const { return std::chrono::steady_clock::now() >= deadline_ || entriesRead_ >= limits_.maxEntries; }

  const GameSearchLimits& limits_;
  const std::chrono::steady_clock::time_point deadline_;
  std::size_t entriesRead_ = 0;
  // Identities of the folders in installs_, added in step with it.
  std::vector<std::wstring> seen_;
  std::vector<GameInstall> installs_;
};

}  // namespace

bool IsGameFolder(const std::string& folder) {
  const std::string base = folder.empty() || IsDelimiter(folder.back()) ? folder : folder + "\\";
  // Windows finds both names regardless of letter case.
  const DWORD game = AttributesOf(base + "carma2.exe");
  const DWORD data = AttributesOf(base + "data");
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled out
  // first or a missing "data" would pass as a folder.
  return game != INVALID_FILE_ATTRIBUTES && !(game & FILE_ATTRIBUTE_DIRECTORY) && data != INVALID_FILE_ATTRIBUTES &&
         (data & FILE_ATTRIBUTE_DIRECTORY);
}

namespace windows {

WindowsGamePlaces WindowsGamePlaces::Default(const EnvironmentLookup& environment) {
  WindowsGamePlaces places;
  places.steamRoots = {{{RegistryRoot::kCurrentUser, "Software\\Valve\\Steam"}, "SteamPath"},
                       {{RegistryRoot::kLocalMachine, "SOFTWARE\\WOW6432Node\\Valve\\Steam"}, "InstallPath"}};
  places.gogGames = {{RegistryRoot::kLocalMachine, "SOFTWARE\\WOW6432Node\\GOG.com\\Games"},
                     {RegistryRoot::kLocalMachine, "SOFTWARE\\GOG.com\\Games"}};
  // Both variables can name the same folder; a game found through both is reported once, thanks to
  // the identity check in AddIfGame.
  for (const char* name : {"ProgramFiles(x86)", "ProgramFiles"}) {
    if (const auto folder = AbsolutePathValue(environment(name))) places.installFolders.push_back(*folder);
  }
  std::string drive = "C:";
  // Only the two-character form is taken, so "D:" gives "D:\GOG Games"; anything else leaves "C:".
  if (const auto systemDrive = environment("SystemDrive"); systemDrive && systemDrive->size() == 2 && (*systemDrive)[1] == ':')
    drive = *systemDrive;
  places.installFolders.push_back(drive + "\\GOG Games");
  places.installFolders.push_back(drive + "\\Games");
  return places;
}

std::vector<GameInstall> FindGameInstallsIn(const WindowsGamePlaces& places, const GameSearchLimits& limits) {
  Search search(limits);
  for (const auto& [key, valueName] : places.steamRoots) {
    if (const auto root = ReadRegistryText(key, valueName); root && IsAbsolute(*root)) {
      search.SearchSteam(*root);
      // The first absolute Steam root ends the loop, even when no game was found under it.
      break;
    }
  }
  for (const RegistryKey& games : places.gogGames) {
    for (const std::string& id : RegistrySubkeyNames(games, kMaxRegistryGames)) {
      // GOG installs carry no app id, and a game listed under both keys is added once.
      if (const auto path = ReadRegistryText({games.root, games.path + "\\" + id}, "path")) search.AddIfGame(*path, "GOG");
    }
  }
  for (const std::string& folder : places.installFolders) search.SearchFolder(folder);
  return search.Result();
}

}  // namespace windows

std::vector<GameInstall> FindGameInstalls(const EnvironmentLookup& environment, const GameSearchLimits& limits) {
  return windows::FindGameInstallsIn(windows::WindowsGamePlaces::Default(environment), limits);
}

}  // namespace sw2
