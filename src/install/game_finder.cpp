#include "install/game_finder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <set>
#include <string_view>
#include <utility>

#include "install/steam_library.h"
#include "platform/ascii_case.h"
#include "platform/path_case.h"

namespace sw2 {
namespace {

// The folders below drive_c/ where installers put games.
bool IsInstallFolder(std::string_view name) {
  return StartsWithIgnoringAsciiCase(name, "program files") || EqualIgnoringAsciiCase(name, "gog games") ||
         EqualIgnoringAsciiCase(name, "games");
}

std::string WithSlash(const std::string& path) { return path.empty() || path.back() == '/' ? path : path + "/"; }

std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

struct Entry {
  std::string name;
  bool folder = false;         // a folder itself, not a link to one
  bool gameExecutable = false;  // carma2.exe, a file or a link to one
  bool dataFolder = false;      // data, a folder or a link to one
};

struct Listing {
  std::vector<Entry> entries;
  bool complete = true;  // false when the folder had more entries than were read
  bool IsGameFolder() const {
    const auto has = [&](bool Entry::*what) {
      return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.*what; });
    };
    return has(&Entry::gameExecutable) && has(&Entry::dataFolder);
  }
};

// Reads at most `maxEntries` entries of the open folder `fd` (which it closes), learning for
// each only what the search needs; stat calls are spent on the few names that matter.
Listing ReadFolder(int fd, std::size_t maxEntries) {
  Listing listing;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return listing;
  }
  while (const dirent* raw = ::readdir(dir)) {
    const std::string_view name = raw->d_name;
    if (name == "." || name == "..") continue;
    if (listing.entries.size() >= maxEntries) {
      listing.complete = false;
      break;
    }
    Entry entry;
    entry.name = std::string(name);
    unsigned char type = raw->d_type;
    if (type == DT_UNKNOWN) {
      struct stat info {};
      if (::fstatat(::dirfd(dir), raw->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
        type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    entry.folder = type == DT_DIR;
    const bool executableName = EqualIgnoringAsciiCase(name, "carma2.exe");
    const bool dataName = EqualIgnoringAsciiCase(name, "data");
    if (executableName || dataName) {
      struct stat target {};
      const bool known = ::fstatat(::dirfd(dir), raw->d_name, &target, 0) == 0;
      entry.gameExecutable = executableName && known && S_ISREG(target.st_mode);
      entry.dataFolder = dataName && known && S_ISDIR(target.st_mode);
    }
    listing.entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return listing;
}

class Search {
 public:
  Search(const GameSearchLimits& limits, std::string home)
      : limits_(limits),
        home_(std::move(home)),
        entriesLeft_(limits.maxEntries),
        deadline_(std::chrono::steady_clock::now() + limits.maxTime) {}

  std::vector<GameInstall> results;

  // Every library of the Steam installation at `root`, taken at its real path: ~/.steam/steam
  // is mostly a link to where Steam really is, and the games are shown there.
  void Steam(const std::string& root, const std::string& source) {
    struct stat info {};
    if (::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
    for (const std::string& library : SteamLibraries(RealPathOr(root), deadline_)) {
      if (!BudgetLeft()) return;
      const std::string steamapps = ResolveCaseInsensitive(WithSlash(library), "steamapps", deadline_);
      const std::vector<AppManifest> manifests =
          ReadAppManifests(steamapps, std::min(limits_.maxManifests, entriesLeft_), deadline_);
      Spend(manifests.size());
      for (const AppManifest& manifest : manifests) {
        if (!BudgetLeft()) return;
        const std::string folder = ResolveCaseInsensitive(steamapps + "/", "common/" + manifest.installDir, deadline_);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        const Listing listing = ReadFolder(fd, std::min(limits_.maxFolderEntries, entriesLeft_));
        Spend(listing.entries.size());
        if (listing.IsGameFolder()) Found(folder, source, manifest.appId);
      }
    }
  }

  // The usual install folders below the drive_c/ of the Wine prefix at `prefix`.
  void WinePrefix(const std::string& prefix, const std::string& source) {
    const std::string driveC = ResolveCaseInsensitive(WithSlash(prefix), "drive_c", deadline_);
    Tree(driveC, true, [source](const std::string&) { return source; });
  }

  // A bounded walk from `root`, level by level; `sourceOf` names the place of each find.
  // With `rootIsDriveC`, the root is a prefix's drive_c/.
  void Tree(const std::string& root, bool rootIsDriveC, const std::function<std::string(const std::string&)>& sourceOf) {
    struct Pending {
      std::string path;
      int depth;       // below the root, or below the last drive_c/ passed
      bool inPrefix;   // below a drive_c/
    };
    std::size_t placeLeft = std::min(limits_.maxEntriesPerPlace, entriesLeft_);
    std::deque<Pending> pending{{WithoutSlash(root), 0, rootIsDriveC}};
    bool isRoot = true;
    while (!pending.empty() && placeLeft > 0 && BudgetLeft()) {
      const Pending folder = std::move(pending.front());
      pending.pop_front();
      // The root may be reached through a link (a prefix set up as one); below it, a link
      // that has taken the place of a folder since it was listed is not followed.
      const int fd = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isRoot ? 0 : O_NOFOLLOW));
      isRoot = false;
      if (fd < 0) continue;
      struct stat info {};
      if (::fstat(fd, &info) != 0 || !visited_.insert({info.st_dev, info.st_ino}).second) {
        ::close(fd);
        continue;
      }
      const Listing listing = ReadFolder(fd, std::min(limits_.maxFolderEntries, placeLeft));
      const std::size_t spent = listing.entries.size();
      placeLeft -= std::min(placeLeft, spent);
      Spend(spent);
      if (listing.IsGameFolder()) {
        Found(folder.path + "/", sourceOf(folder.path), "");
        continue;
      }
      if (!listing.complete) continue;  // a huge folder: no game lives among its subfolders
      const bool atDriveC = folder.inPrefix && folder.depth == 0;
      const bool deepest = folder.depth >= (folder.inPrefix ? limits_.maxDepthInPrefix : limits_.maxDepth);
      std::vector<Pending> children;
      for (const Entry& entry : listing.entries) {
        if (!entry.folder || (atDriveC && !IsInstallFolder(entry.name))) continue;
        const std::string path = (folder.path == "/" ? std::string() : folder.path) + "/" + entry.name;
        // A Wine prefix met on the way is searched as one, however deep it lies.
        if (!folder.inPrefix && EqualIgnoringAsciiCase(entry.name, "drive_c")) {
          children.push_back({path, 0, true});
        } else if (!deepest) {
          children.push_back({path, folder.depth + 1, folder.inPrefix});
        }
      }
      std::sort(children.begin(), children.end(), [](const Pending& a, const Pending& b) { return a.path < b.path; });
      for (Pending& child : children) pending.push_back(std::move(child));
    }
  }

  bool BudgetLeft() const { return entriesLeft_ > 0 && std::chrono::steady_clock::now() < deadline_; }

  // `path` with the home folder shown as ~.
  std::string ForPeople(const std::string& path) const {
    const std::string home = WithoutSlash(home_);
    if (!home.empty() && home != "/" && (path == home || path.rfind(home + "/", 0) == 0))
      return path.substr(home.size()).insert(0, 1, '~');
    return path;
  }

 private:
  void Spend(std::size_t entries) { entriesLeft_ -= std::min(entriesLeft_, entries); }

  void Found(const std::string& folder, const std::string& source, const std::string& appId) {
    if (!found_.insert(RealPathOr(folder)).second) return;
    results.push_back({WithSlash(folder), source, appId});
  }

  GameSearchLimits limits_;
  std::string home_;
  std::size_t entriesLeft_;
  std::chrono::steady_clock::time_point deadline_;
  std::set<std::pair<dev_t, ino_t>> visited_;
  std::set<std::string> found_;
};

}  // namespace

bool IsGameFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  return ReadFolder(fd, static_cast<std::size_t>(-1)).IsGameFolder();
}

std::vector<GameInstall> FindGameInstalls(const EnvironmentLookup& environment, const GameSearchLimits& limits) {
  const std::optional<std::string> home = AbsolutePathValue(environment("HOME"));
  const std::optional<std::string> winePrefix = AbsolutePathValue(environment("WINEPREFIX"));
  Search search(limits, home.value_or(""));
  const std::string base = home && *home != "/" ? *home : "";

  if (home) {
    search.Steam(base + "/.steam/steam", "Steam");
    search.Steam(base + "/.local/share/Steam", "Steam");
    search.Steam(base + "/.var/app/com.valvesoftware.Steam/.local/share/Steam", "Steam (Flatpak)");
  }
  if (winePrefix) search.WinePrefix(*winePrefix, "Wine prefix " + search.ForPeople(*winePrefix));
  if (home) {
    search.WinePrefix(base + "/.wine", "Wine prefix ~/.wine");
    const std::string heroic = base + "/Games/Heroic/";
    search.Tree(base + "/Games", false, [heroic](const std::string& found) {
      return (found + "/").rfind(heroic, 0) == 0 ? "Heroic" : "Lutris";
    });
    const std::pair<const char*, const char*> bottleFolders[] = {
        {"/.local/share/bottles/bottles", "Bottles"},
        {"/.var/app/com.usebottles.bottles/data/bottles/bottles", "Bottles (Flatpak)"},
    };
    for (const auto& [folder, source] : bottleFolders) {
      const int fd = ::open((base + folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) continue;
      std::vector<std::string> bottles;
      for (const auto& entry : ReadFolder(fd, limits.maxFolderEntries).entries)
        if (entry.folder) bottles.push_back(entry.name);
      std::sort(bottles.begin(), bottles.end());
      for (const std::string& bottle : bottles) {
        if (!search.BudgetLeft()) break;
        search.WinePrefix(base + folder + "/" + bottle, source);
      }
    }
  }
  return std::move(search.results);
}

}  // namespace sw2
