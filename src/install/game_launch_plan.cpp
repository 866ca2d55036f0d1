#include "install/game_launch_plan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "install/program_search.h"
#include "install/steam_library.h"
#include "platform/ascii_case.h"
#include "platform/path_case.h"

namespace sw2 {
namespace {

constexpr std::size_t kMaxManifests = 5000;

// The folders of `path` from the folder itself up to the root, without trailing '/'s; "."
// and ".." are taken lexically.
std::vector<std::string> SelfAndAncestors(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::vector<std::string> folders;
  for (std::size_t count = parts.size(); count > 0; --count) {
    std::string folder;
    for (std::size_t i = 0; i < count; ++i) folder += "/" + parts[i];
    folders.push_back(folder);
  }
  return folders;
}

std::string NameOf(const std::string& folder) { return folder.substr(folder.rfind('/') + 1); }
std::string ParentOf(const std::string& folder) {
  const std::size_t slash = folder.rfind('/');
  return slash == 0 ? std::string("/") : folder.substr(0, slash);
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The app id of the Steam game whose folder is `folder` or holds it.
std::optional<std::string> SteamAppIdFor(const std::string& folder) {
  for (const std::string& candidate : SelfAndAncestors(folder)) {
    const std::string common = ParentOf(candidate);
    const std::string steamapps = ParentOf(common);
    if (!EqualIgnoringAsciiCase(NameOf(common), "common") || !EqualIgnoringAsciiCase(NameOf(steamapps), "steamapps"))
      continue;
    const std::string installDir = NameOf(candidate);
    const std::vector<AppManifest> manifests = ReadAppManifests(steamapps, kMaxManifests);
    // Steam itself matches the name exactly; a case variant only counts when nothing does.
    for (const AppManifest& manifest : manifests)
      if (manifest.installDir == installDir) return manifest.appId;
    for (const AppManifest& manifest : manifests)
      if (EqualIgnoringAsciiCase(manifest.installDir, installDir)) return manifest.appId;
    return std::nullopt;
  }
  return std::nullopt;
}

// The Wine prefix that holds `folder`: the parent of its nearest drive_c/ ancestor, when
// that parent holds system.reg.
std::optional<std::string> WinePrefixFor(const std::string& folder) {
  for (const std::string& candidate : SelfAndAncestors(folder)) {
    if (!EqualIgnoringAsciiCase(NameOf(candidate), "drive_c")) continue;
    const std::string prefix = ParentOf(candidate);
    if (IsFile((prefix == "/" ? "" : prefix) + "/system.reg")) return prefix;
  }
  return std::nullopt;
}

// The first of `candidates` on PATH, with its name as argv[0].
void ChooseProgram(GameLaunchPlan& plan, std::vector<std::string> candidates, const std::optional<std::string>& path,
                   const std::vector<std::string>& parameters) {
  plan.candidates = std::move(candidates);
  std::string name = plan.candidates.back();
  for (const std::string& candidate : plan.candidates) {
    if (const auto found = FindProgramOnPath(candidate, path)) {
      plan.program = *found;
      name = candidate;
      break;
    }
  }
  plan.arguments = {name};
  plan.arguments.insert(plan.arguments.end(), parameters.begin(), parameters.end());
}

}  // namespace

GameLaunchPlan PlanGameLaunch(const std::string& gameFolder, const EnvironmentLookup& environment) {
  GameLaunchPlan plan;
  plan.workingFolder = gameFolder.empty() || gameFolder.back() != '/' ? gameFolder + "/" : gameFolder;
  const std::optional<std::string> path = environment("PATH");

  // The folder as given first, then through its real path: a library reached through
  // ~/.steam/steam, or a prefix through a link, is recognised either way.
  std::optional<std::string> appId = SteamAppIdFor(gameFolder);
  if (!appId) appId = SteamAppIdFor(RealPathOr(gameFolder));
  if (appId) {
    plan.way = GameLaunchPlan::Way::kSteam;
    plan.target = "steam://rungameid/" + *appId;
    ChooseProgram(plan, {"steam", "xdg-open"}, path, {plan.target});
    return plan;
  }

  const std::string executable = ResolveCaseInsensitive(plan.workingFolder, "carma2.exe");
  std::optional<std::string> prefix = WinePrefixFor(gameFolder);
  if (!prefix) prefix = WinePrefixFor(RealPathOr(gameFolder));
  if (prefix) {
    plan.way = GameLaunchPlan::Way::kWinePrefix;
    plan.environment.emplace_back("WINEPREFIX", *prefix);
  }
  plan.target = executable;
  ChooseProgram(plan, {"wine", "xdg-open"}, path, {executable});
  return plan;
}

}  // namespace sw2
