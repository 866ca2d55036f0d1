// Starting the game on Windows, where the shell does it: Steam's own address for a Steam
// install, so Steam starts it with the player's settings; otherwise the game's executable in
// its folder. GameLaunchPlan::Way::kWinePrefix never occurs here.
#include "install/game_launch_plan.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "install/steam_library.h"
#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

constexpr std::size_t kMaxManifests = 5000;

bool IsDelimiter(char c) { return c == '\\' || c == '/'; }

bool SameName(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

bool SameName(const std::string& a, const std::string& b) { return SameName(windows::Widen(a), windows::Widen(b)); }

// The folder made absolute, without "." and ".." (GetFullPathNameW), as its root and the
// folders below it.
struct SplitPath {
  std::string root;                // "C:\" or "\\server\share\"
  std::vector<std::string> parts;  // the folders below it
  std::string Join(std::size_t count) const {
    std::string joined = root;
    for (std::size_t i = 0; i < count; ++i) joined += parts[i] + "\\";
    return joined;
  }
};

SplitPath Split(const std::string& folder) {
  const std::string full = windows::Narrow(windows::FullPath(windows::Widen(folder)));
  SplitPath split;
  split.root = full.substr(0, windows::RootLength(full));
  if (!split.root.empty() && !IsDelimiter(split.root.back())) split.root += '\\';
  std::string part;
  for (std::size_t i = windows::RootLength(full); i < full.size(); ++i) {
    if (IsDelimiter(full[i])) {
      if (!part.empty()) split.parts.push_back(part);
      part.clear();
    } else {
      part += full[i];
    }
  }
  if (!part.empty()) split.parts.push_back(part);
  return split;
}

// The app id of the Steam game whose folder is `folder` or holds it: a folder
// <library>\steamapps\common\<installdir> whose manifest names that installdir.
std::optional<std::string> SteamAppIdFor(const std::string& folder) {
  const SplitPath path = Split(folder);
  for (std::size_t count = path.parts.size(); count >= 3; --count) {
    const std::string& installDir = path.parts[count - 1];
    if (!SameName(path.parts[count - 2], "common") || !SameName(path.parts[count - 3], "steamapps")) continue;
    const std::vector<AppManifest> manifests = ReadAppManifests(path.Join(count - 2), kMaxManifests);
    // Steam itself matches the name exactly; a case variant only counts when nothing does.
    for (const AppManifest& manifest : manifests)
      if (manifest.installDir == installDir) return manifest.appId;
    for (const AppManifest& manifest : manifests)
      if (SameName(manifest.installDir, installDir)) return manifest.appId;
    return std::nullopt;
  }
  return std::nullopt;
}

// carma2.exe in `folder` under the name it has on disk (GOG's is CARMA2.EXE), or carma2.exe
// when it is missing, so starting it reports the missing file by that name.
std::string GameExecutableIn(const std::string& folder) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileExW(windows::Widen(folder + "carma2.exe").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  std::string name = "carma2.exe";
  if (search != INVALID_HANDLE_VALUE) {
    // The 8.3 name of a longer name could match too; only the long name counts.
    if (SameName(std::wstring(found.cFileName), std::wstring(L"carma2.exe"))) name = windows::Narrow(found.cFileName);
    ::FindClose(search);
  }
  return folder + name;
}

}  // namespace

GameLaunchPlan PlanGameLaunch(const std::string& gameFolder, const EnvironmentLookup&) {
  GameLaunchPlan plan;
  plan.workingFolder = gameFolder;
  if (plan.workingFolder.empty() || !IsDelimiter(plan.workingFolder.back()))
    plan.workingFolder += '\\';

  // The folder as given first, then through its final path: a library reached through a
  // junction is recognised either way.
  std::optional<std::string> appId = SteamAppIdFor(gameFolder);
  if (!appId) appId = SteamAppIdFor(RealPathOr(gameFolder));
  if (appId) {
    plan.way = GameLaunchPlan::Way::kSteam;
    plan.target = "steam://rungameid/" + *appId;
    plan.candidates = {"Steam"};
  } else {
    plan.way = GameLaunchPlan::Way::kPlain;
    plan.target = GameExecutableIn(plan.workingFolder);
  }
  // The shell picks the program that opens the target.
  plan.program = plan.target;
  plan.arguments = {plan.target};
  return plan;
}

}  // namespace sw2
