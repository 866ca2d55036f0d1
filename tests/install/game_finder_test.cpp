/*
 * Runs the search for installed copies of the game over made-up home folders and compares what it
 * reports, order included. A table of cases builds Steam libraries, Wine prefixes and links below
 * a fresh scratch folder. Search() then points HOME there, calls FindGameInstalls and cuts the
 * scratch path off the results, so that they compare with fixed text. The other tests cover a
 * missing HOME, the limits on depth, entries and time, the check of a single folder, and Steam
 * files built to slow the search down.
 */
#include "install/game_finder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "fake_home.h"
#include "support/fake_environment.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// A found install as the cases write it: the folder relative to the scratch folder.
struct Found {
  // Ends in '/', as the search reports it; the scratch path is left off because the table is
  // written before that path is known.
  std::string folder;
  // Empty marks a $WINEPREFIX outside the home: its label contains the scratch path, so the test
  // fills it in just before comparing.
  std::string source;
  // Empty for a game that was not found through Steam.
  std::string steamAppId;
  bool operator==(const Found&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Found;
// without it a failed comparison would print raw bytes.
void PrintTo(const Found& found, std::ostream* out) {
  *out << "{" << found.folder << ", " << found.source << ", " << found.steamAppId << "}";
}

// The default limits, but with time enough that a busy test machine never cuts a search
// short; the time limit has a case of its own.
GameSearchLimits Unhurried() {
  GameSearchLimits limits;
  limits.maxTime = std::chrono::minutes(1);
  return limits;
}

void MakeFolder(const std::string& path) { fs::create_directories(path); }
void Link(const std::string& target, const std::string& link) { fs::create_symlink(target, link); }

struct SearchCase {
  const char* name;
  // Builds the case below the scratch folder `s` (ending in '/'), whose home/ is HOME.
  std::function<void(const std::string& s)> build;
  // Compared as a whole vector, so the order of the entries is part of what a case demands.
  std::vector<Found> expected;
  std::map<std::string, std::string> environment = {};  // added to HOME; "{s}" is the scratch folder
};

std::vector<Found> Search(const ScratchDir& scratch, const std::map<std::string, std::string>& extra,
                          const GameSearchLimits& limits = Unhurried()) {
  std::map<std::string, std::string> environment{{"HOME", scratch / "home"}};
  // Takes a copy of the pair, since the value is edited below while `extra` is const.
  for (auto [name, value] : extra) {
    // Replaces the first "{s}" only. The scratch path already ends in '/', so "{s}prefixes/carma"
    // needs no slash after the mark.
    if (const std::size_t at = value.find("{s}"); at != std::string::npos) value.replace(at, 3, scratch.path());
    environment[name] = value;
  }
  std::vector<Found> found;
  for (const GameInstall& install : FindGameInstalls(test::FakeEnvironment(environment), limits)) {
    // rfind with position 0 is a "starts with" test: a find outside the scratch folder, say in the
    // real home of whoever runs the tests, fails here. It is an EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    EXPECT_EQ(install.folder.rfind(scratch.path(), 0), 0u) << install.folder;
    found.push_back({install.folder.substr(scratch.path().size()), install.source, install.steamAppId});
  }
  return found;
}

const std::vector<SearchCase>& Cases() {
  static const std::vector<SearchCase> cases = {
      {"neither Steam nor Wine", [](const std::string& s) { MakeFolder(s + "home/Documents"); }, {}},
      {"Steam, reached through ~/.steam/steam and ~/.local/share/Steam: found once",
       [](const std::string& s) { fake::MakeHome(s + "home", "steam"); },
       {{"home/.local/share/Steam/steamapps/common/Carmageddon2/", "Steam", "282030"}}},
      {"Steam: the game in a second library that libraryfolders.vdf lists",
       [](const std::string& s) {
         // The second library lies outside the home, so the list in the first one is the only lead
         // to it.
         fake::MakeSteamInstall(s + "home/.local/share/Steam", {s + "mnt/games/SteamLibrary"});
         fake::AddSteamGame(s + "home/.local/share/Steam", "70", "Half-Life", false);
         fake::AddSteamGame(s + "mnt/games/SteamLibrary", "282030", "Carmageddon2");
       },
       {{"mnt/games/SteamLibrary/steamapps/common/Carmageddon2/", "Steam", "282030"}}},
      {"Steam Deck: the game on the SD card, a library that SteamOS mounts below /run/media/<user>/",
       [](const std::string& s) {
         const std::string steam = s + "home/.local/share/Steam";
         const std::string card = s + "run/media/deck/SD Card";
         fake::MakeSteamInstall(steam, {card});
         MakeFolder(s + "home/.steam");
         // Steam is now reachable by two paths, yet the game on the card must be reported once.
         Link(steam, s + "home/.steam/steam");
         fake::AddSteamGame(steam, "1070560", "SteamLinuxRuntime", false);
         fake::AddSteamGame(card, "282030", "Carmageddon2");
       },
       {{"run/media/deck/SD Card/steamapps/common/Carmageddon2/", "Steam", "282030"}}},
      {"Steam: only folders that a manifest names count, and only with the game in them",
       [](const std::string& s) {
         fake::MakeSteamInstall(s + "home/.local/share/Steam");
         // Two halves of a find, neither enough alone: this folder has the game but no manifest,
         // the next has a manifest but no game.
         fake::MakeGameFolder(s + "home/.local/share/Steam/steamapps/common/Unlisted");
         fake::AddSteamGame(s + "home/.local/share/Steam", "282030", "Carmageddon2", false);
       },
       {}},
      {"Steam from Flathub, game copied in upper case",
       [](const std::string& s) {
         const std::string steam = s + "home/.var/app/com.valvesoftware.Steam/.local/share/Steam";
         fake::MakeSteamInstall(steam);
         // The last argument leaves the game out of the folder, so that the upper-case copy can be
         // put there instead.
         const std::string folder = fake::AddSteamGame(steam, "282030", "Carmageddon2", false);
         fake::MakeGameFolder(folder, fake::LetterCase::kUpper);
       },
       {{"home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/Carmageddon2/",
         "Steam (Flatpak)", "282030"}}},
      {"the GOG game in ~/.wine", [](const std::string& s) { fake::MakeHome(s + "home", "wine"); },
       {{"home/.wine/drive_c/GOG Games/Carmageddon 2/", "Wine prefix ~/.wine", ""}}},
      {"both: Steam first",
       [](const std::string& s) {
         // Wine is built before Steam, so the expected order cannot come from the order of
         // creation.
         fake::MakeHome(s + "home", "wine");
         fake::MakeHome(s + "home", "steam");
       },
       {{"home/.local/share/Steam/steamapps/common/Carmageddon2/", "Steam", "282030"},
        {"home/.wine/drive_c/GOG Games/Carmageddon 2/", "Wine prefix ~/.wine", ""}}},
      {"$WINEPREFIX outside the home, GOG Galaxy's deep folder",
       [](const std::string& s) {
         // Nothing under HOME points here; the environment variable at the end of this case is the
         // only way in.
         fake::MakeWinePrefix(s + "prefixes/carma");
         fake::MakeGameFolder(s + "prefixes/carma/drive_c/Program Files (x86)/GOG Galaxy/Games/Carmageddon 2");
       },
       {{"prefixes/carma/drive_c/Program Files (x86)/GOG Galaxy/Games/Carmageddon 2/", "", ""}},
       {{"WINEPREFIX", "{s}prefixes/carma"}}},
      {"$WINEPREFIX that is ~/.wine: found once",
       [](const std::string& s) { fake::MakeHome(s + "home", "wine"); },
       {{"home/.wine/drive_c/GOG Games/Carmageddon 2/", "Wine prefix ~/.wine", ""}},
       {{"WINEPREFIX", "{s}home/.wine/"}}},
      {"Lutris and Heroic under ~/Games",
       [](const std::string& s) {
         fake::MakeWinePrefix(s + "home/Games/gog/carmageddon-2");
         fake::MakeGameFolder(s + "home/Games/gog/carmageddon-2/drive_c/GOG Games/Carmageddon 2");
         // A plain folder without a prefix around it. It is expected ahead of the Lutris game,
         // which lies deeper below ~/Games.
         fake::MakeGameFolder(s + "home/Games/Heroic/Carmageddon 2", fake::LetterCase::kUpper);
       },
       {{"home/Games/Heroic/Carmageddon 2/", "Heroic", ""},
        {"home/Games/gog/carmageddon-2/drive_c/GOG Games/Carmageddon 2/", "Lutris", ""}}},
      {"Heroic's own prefix, deep below ~/Games",
       [](const std::string& s) {
         // The prefix itself is four levels below ~/Games and the game seven. It must still be
         // found, so the depth allowed outside a prefix does not count the levels inside one.
         const std::string prefix = s + "home/Games/Heroic/Prefixes/default/Carmageddon 2";
         fake::MakeWinePrefix(prefix);
         fake::MakeGameFolder(prefix + "/drive_c/GOG Games/Carmageddon 2");
       },
       {{"home/Games/Heroic/Prefixes/default/Carmageddon 2/drive_c/GOG Games/Carmageddon 2/", "Heroic", ""}}},
      {"Bottles, native and Flatpak",
       [](const std::string& s) {
         fake::MakeWinePrefix(s + "home/.local/share/bottles/bottles/Games");
         fake::MakeGameFolder(s + "home/.local/share/bottles/bottles/Games/drive_c/Games/Carma2");
         // Both bottles lie in a folder called bottles/bottles; the part of the path before it
         // decides between the two labels.
         const std::string flatpak = s + "home/.var/app/com.usebottles.bottles/data/bottles/bottles/gog";
         fake::MakeWinePrefix(flatpak);
         fake::MakeGameFolder(flatpak + "/drive_c/Program Files/Carmageddon 2");
       },
       {{"home/.local/share/bottles/bottles/Games/drive_c/Games/Carma2/", "Bottles", ""},
        {"home/.var/app/com.usebottles.bottles/data/bottles/bottles/gog/drive_c/Program Files/Carmageddon 2/",
         "Bottles (Flatpak)", ""}}},
      {"a prefix is searched only in its install folders",
       [](const std::string& s) {
         fake::MakeWinePrefix(s + "home/.wine");
         // Real game folders in both places, so an empty result shows that users/ and windows/
         // were not entered.
         fake::MakeGameFolder(s + "home/.wine/drive_c/users/player/Documents/Carma2");
         fake::MakeGameFolder(s + "home/.wine/drive_c/windows/Carma2");
       },
       {}},
      {"letter case: CARMA2.EXE with Data/, carma2.EXE with DATA/; a data file or no data/ is no game",
       [](const std::string& s) {
         fake::MakeWinePrefix(s + "home/.wine");
         const std::string games = s + "home/.wine/drive_c/GOG Games/";
         // Four candidates that differ only in their two entries: A and B have an exe and a data
         // folder in mixed letter case, C has a file called data, D has no data at all. Only A and
         // B may be reported.
         for (const char* folder : {"A", "B", "C", "D"}) MakeFolder(games + folder);
         test::WriteFile(games + "A/CARMA2.EXE", {});
         MakeFolder(games + "A/Data");
         test::WriteFile(games + "B/carma2.EXE", {});
         MakeFolder(games + "B/DATA");
         test::WriteFile(games + "C/Carma2.exe", {});
         test::WriteFile(games + "C/data", {});
         test::WriteFile(games + "D/carma2.exe", {});
       },
       {{"home/.wine/drive_c/GOG Games/A/", "Wine prefix ~/.wine", ""},
        {"home/.wine/drive_c/GOG Games/B/", "Wine prefix ~/.wine", ""}}},
      {"link loops are harmless and links out of the searched places are not followed",
       [](const std::string& s) {
         fake::MakeHome(s + "home", "wine");
         // A relative link is resolved from the folder that holds it, so this one leads to
         // drive_c, which contains "GOG Games" again: an endless path for a search that follows it
         // blindly.
         Link("..", s + "home/.wine/drive_c/GOG Games/up");
         MakeFolder(s + "home/Games/deeper");
         Link(s + "home/Games", s + "home/Games/loop");
         // Leads from deeper/ up two levels to the home itself, and so back into ~/Games and to
         // the game in ~/.wine by a second path.
         Link("../..", s + "home/Games/deeper/up");
         fake::MakeGameFolder(s + "elsewhere/Carmageddon 2");
         Link(s + "elsewhere", s + "home/Games/elsewhere");
         // drive_c/Games is a place where a game is found in the Bottles case. Here the place
         // itself is a link that leaves the prefix, and the game behind it must stay unreported.
         Link(s + "elsewhere", s + "home/.wine/drive_c/Games");
       },
       {{"home/.wine/drive_c/GOG Games/Carmageddon 2/", "Wine prefix ~/.wine", ""}}},
  };
  return cases;
}

TEST(GameFinder, FindsInstallsInFakeHomes) {
  for (const SearchCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    // Some cases put nothing in the home, but HOME should still name a folder that exists.
    MakeFolder(scratch / "home");
    c.build(scratch.path());
    // The shared table is const, so the label is filled in on a copy.
    std::vector<Found> expected = c.expected;
    // A $WINEPREFIX outside the home is shown as its path.
    for (Found& found : expected)
      if (found.source.empty()) found.source = "Wine prefix " + scratch / "prefixes/carma";
    EXPECT_EQ(Search(scratch, c.environment), expected);
  }
}

TEST(GameFinder, WithoutHomeOnlyWinePrefixIsSearched) {
  ScratchDir scratch;
  fake::MakeWinePrefix(scratch / "prefix");
  fake::MakeGameFolder(scratch / "prefix/drive_c/GOG Games/Carmageddon 2");
  const std::vector<GameInstall> found =
      FindGameInstalls(test::FakeEnvironment({{"WINEPREFIX", scratch / "prefix"}}), Unhurried());
  // Stops the test here on a wrong count, since the next line reads element 0.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].folder, scratch / "prefix/drive_c/GOG Games/Carmageddon 2/");
  // With neither HOME nor WINEPREFIX there is nowhere to look, and the result is empty rather than
  // an error.
  EXPECT_TRUE(FindGameInstalls(test::FakeEnvironment({}), Unhurried()).empty());
}

// The bounds are what keeps start-up quick on a big home; each must stop the search where it
// says, and a search within them must still find the game.
TEST(GameFinder, StaysWithinItsBounds) {
  ScratchDir scratch;
  const std::string games = scratch / "home/Games/";
  // Found only by descending through a folder of 300 entries.
  for (int i = 0; i < 299; ++i) MakeFolder(games + "many/" + std::to_string(i));
  // Entry number 300 of many/, and the game three levels below ~/Games.
  fake::MakeGameFolder(games + "many/zz/Carmageddon 2");
  // Five levels below ~/Games: one too deep outside a prefix.
  fake::MakeGameFolder(games + "a/b/c/d/Carmageddon 2");

  // Runs the search with the given limits and returns the finds relative to ~/Games, with the
  // trailing slash kept.
  const auto folders = [&](const GameSearchLimits& limits) {
    std::vector<std::string> result;
    for (const GameInstall& install : FindGameInstalls(test::FakeEnvironment({{"HOME", scratch / "home"}}), limits))
      result.push_back(install.folder.substr(games.size()));
    return result;
  };
  using Strings = std::vector<std::string>;
  EXPECT_EQ(folders(Unhurried()), Strings{"many/zz/Carmageddon 2/"});
  GameSearchLimits deeper = Unhurried();
  // a/b/c/d/Carmageddon 2 is five levels down, so a depth of 5 just reaches it. It is expected
  // second although "a" sorts before "many": the shallower find comes first.
  deeper.maxDepth = 5;
  // The extra parentheses keep the preprocessor from taking the comma inside the braces as the
  // start of another macro argument.
  EXPECT_EQ(folders(deeper), (Strings{"many/zz/Carmageddon 2/", "a/b/c/d/Carmageddon 2/"}));
  GameSearchLimits smallFolders = Unhurried();
  // Below the 300 entries of many/, so that folder goes over the limit and the game in it is not
  // reported.
  smallFolders.maxFolderEntries = 200;
  EXPECT_EQ(folders(smallFolders), Strings{});
  GameSearchLimits smallBudget = Unhurried();
  // The budget for the whole search: 250 entries do not cover the 300 in many/.
  smallBudget.maxEntries = 250;
  EXPECT_EQ(folders(smallBudget), Strings{});
  GameSearchLimits smallPlace = Unhurried();
  // The same number as a limit for one searched place, here ~/Games, while the total budget stays
  // at its default.
  smallPlace.maxEntriesPerPlace = 250;
  EXPECT_EQ(folders(smallPlace), Strings{});
  GameSearchLimits noTime = Unhurried();
  // Already used up when the search starts, so even the game within reach is not found.
  noTime.maxTime = std::chrono::milliseconds(0);
  EXPECT_EQ(folders(noTime), Strings{});
}

TEST(GameFinder, TellsAGameFolderRegardlessOfLetterCase) {
  ScratchDir scratch;
  fake::MakeGameFolder(scratch / "lower");
  fake::MakeGameFolder(scratch / "upper", fake::LetterCase::kUpper);
  MakeFolder(scratch / "linked/data");
  // The exe may be a link to a file, and its name here has yet another letter case.
  Link(scratch / "lower/carma2.exe", scratch / "linked/Carma2.exe");
  // A folder named like the exe must not pass for it, even with data/ beside it.
  MakeFolder(scratch / "exe-folder/carma2.exe");
  MakeFolder(scratch / "exe-folder/data");
  EXPECT_TRUE(IsGameFolder(scratch / "lower/"));
  // Given without the trailing slash on purpose: both spellings must work.
  EXPECT_TRUE(IsGameFolder(scratch / "upper"));
  EXPECT_TRUE(IsGameFolder(scratch / "linked/"));
  EXPECT_FALSE(IsGameFolder(scratch / "exe-folder/"));
  // A folder inside the game is not the game, and one that does not exist gives false.
  EXPECT_FALSE(IsGameFolder(scratch / "lower/data/"));
  EXPECT_FALSE(IsGameFolder(scratch / "missing/"));
}

}  // namespace
}  // namespace sw2

namespace sw2 {
namespace {

// Steam files made to stall the search (a long library list, manifests nested deep, a big
// folder looked up regardless of letter case) hold no game: the search ends with nothing, and
// with the default time limit it ends near it. The time itself is measured by
// game_finder_bench against an ordinary home.
TEST(GameFinder, HostileSteamFilesEndWithNothing) {
  ScratchDir scratch;
  fake::HostileSteamSize size;  // smaller than the benchmark's, still far beyond a real Steam's
  size.listedLibraries = 5000;
  size.nestedManifests = 100;
  size.folderEntries = 5000;
  fake::MakeHostileSteamHome(scratch / "home", size);
  const auto environment = test::FakeEnvironment({{"HOME", scratch / "home"}});
  // First with the default limits, as in ordinary use, then with a full minute, so that the empty
  // result does not rest on the short clock alone.
  EXPECT_TRUE(FindGameInstalls(environment).empty());
  EXPECT_TRUE(FindGameInstalls(environment, Unhurried()).empty());
}

}  // namespace
}  // namespace sw2
