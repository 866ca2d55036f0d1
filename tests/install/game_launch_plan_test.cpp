#include "install/game_launch_plan.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "fake_home.h"
#include "install/game_finder.h"
#include "support/fake_environment.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Way = GameLaunchPlan::Way;

// Folders of stand-in programs, to make up a PATH from: bin-steam/steam, bin-wine/wine,
// bin-open/xdg-open, and bin-none with a steam that may not be executed.
void MakePrograms(const std::string& s) {
  // The steam in bin-none has mode 0644, without an execute bit, so a look-up that only asks
  // whether the file exists would wrongly choose it.
  for (const auto& [folder, name, mode] : {std::tuple{"bin-steam", "steam", 0755}, {"bin-wine", "wine", 0755},
                                           {"bin-open", "xdg-open", 0755}, {"bin-none", "steam", 0644}}) {
    fs::create_directories(s + folder);
    test::WriteFile(s + folder + "/" + name, {'#', '!'});
    // Must follow the write, as the file has to exist. A failed ASSERT leaves this helper only;
    // the calling test goes on.
    ASSERT_EQ(::chmod((s + folder + "/" + name).c_str(), mode), 0);
  }
}

// Holds bare pointers for its texts, so strings passed with c_str() must outlive the table.
struct PlanCase {
  const char* name;
  // Builds the case in the scratch folder `s` and returns the game folder to plan for.
  std::function<std::string(const std::string& s)> build;
  const char* path;  // PATH, with {s} for the scratch folder
  Way way;
  const char* program;  // relative to the scratch folder; "" when none
  Strings arguments;    // {s} for the scratch folder
  Strings environment;  // NAME=value, {s} for the scratch folder
  const char* workingFolder;
};

// Replaces all the marks, as a PATH has several: with s = "/tmp/x/", "{s}bin-open:{s}bin-wine"
// becomes "/tmp/x/bin-open:/tmp/x/bin-wine". The loop ends only if `s` itself contains no "{s}".
std::string Expand(std::string text, const std::string& s) {
  for (std::size_t at; (at = text.find("{s}")) != std::string::npos;) text.replace(at, 3, s);
  return text;
}

std::string SteamGame(const std::string& s) { return fake::MakeHome(s + "home", "steam"); }
std::string WineGame(const std::string& s) { return fake::MakeHome(s + "home", "wine"); }
// A copy outside any Steam library or Wine prefix, in upper case and returned without the trailing
// slash; the plan must add the slash and use CARMA2.EXE.
std::string PlainGame(const std::string& s) {
  fake::MakeGameFolder(s + "cd/CARMA2", fake::LetterCase::kUpper);
  return s + "cd/CARMA2";
}

TEST(GameLaunchPlan, ChoosesTheWayTheGameRuns) {
  // Named variables rather than temporaries, because the cases keep only their c_str() pointers.
  const std::string steamFolder = "{s}home/.local/share/Steam/steamapps/common/Carmageddon2/";
  const std::string wineFolder = "{s}home/.wine/drive_c/GOG Games/Carmageddon 2/";
  const PlanCase cases[] = {
      {"Steam game, steam on PATH", SteamGame, "{s}bin-open:{s}bin-steam:{s}bin-wine", Way::kSteam,
       "bin-steam/steam", {"steam", "steam://rungameid/282030"}, {}, steamFolder.c_str()},
      {"Steam game without steam on PATH (Flatpak): the desktop opens the address", SteamGame,
       "{s}bin-none:{s}bin-wine:{s}bin-open", Way::kSteam, "bin-open/xdg-open",
       {"xdg-open", "steam://rungameid/282030"}, {}, steamFolder.c_str()},
      {"Steam game reached through ~/.steam/steam, without the trailing slash",
       [](const std::string& s) {
         SteamGame(s);
         // The path goes through the link and lacks its slash. The working folder is expected to
         // gain the slash but keep the link, not the resolved path.
         return s + "home/.steam/steam/steamapps/common/Carmageddon2";
       },
       "{s}bin-steam", Way::kSteam, "bin-steam/steam", {"steam", "steam://rungameid/282030"}, {},
       "{s}home/.steam/steam/steamapps/common/Carmageddon2/"},
      {"a folder in steamapps/common that no manifest names is no Steam game",
       [](const std::string& s) {
         fake::MakeSteamInstall(s + "lib");
         // Makes lib/ a working library with a manifest for another game, so the missing manifest
         // for Carma2 is what rules Steam out.
         fake::AddSteamGame(s + "lib", "70", "Half-Life", false);
         fake::MakeGameFolder(s + "lib/steamapps/common/Carma2");
         return s + "lib/steamapps/common/Carma2/";
       },
       "{s}bin-steam:{s}bin-wine", Way::kPlain, "bin-wine/wine", {"wine", "{s}lib/steamapps/common/Carma2/carma2.exe"},
       {}, "{s}lib/steamapps/common/Carma2/"},
      {"GOG game in a Wine prefix: wine with that prefix, exe in its own letter case", WineGame,
       "{s}bin-steam:{s}bin-open:{s}bin-wine", Way::kWinePrefix, "bin-wine/wine",
       {"wine", "{s}home/.wine/drive_c/GOG Games/Carmageddon 2/CARMA2.EXE"}, {"WINEPREFIX={s}home/.wine"},
       wineFolder.c_str()},
      {"Wine prefix without wine: the desktop opener, prefix still given", WineGame, "{s}bin-open", Way::kWinePrefix,
       "bin-open/xdg-open", {"xdg-open", "{s}home/.wine/drive_c/GOG Games/Carmageddon 2/CARMA2.EXE"},
       {"WINEPREFIX={s}home/.wine"}, wineFolder.c_str()},
      {"a drive_c without system.reg beside it is no prefix",
       [](const std::string& s) {
         // No MakeWinePrefix here: the path looks like a prefix, but only drive_c exists, so no
         // WINEPREFIX may be set.
         fake::MakeGameFolder(s + "copy/drive_c/Games/Carma2");
         return s + "copy/drive_c/Games/Carma2/";
       },
       "{s}bin-wine", Way::kPlain, "bin-wine/wine", {"wine", "{s}copy/drive_c/Games/Carma2/carma2.exe"}, {},
       "{s}copy/drive_c/Games/Carma2/"},
      {"plain folder with wine", PlainGame, "{s}bin-open:{s}bin-wine", Way::kPlain, "bin-wine/wine",
       {"wine", "{s}cd/CARMA2/CARMA2.EXE"}, {}, "{s}cd/CARMA2/"},
      {"plain folder without wine", PlainGame, "{s}bin-steam:{s}bin-open", Way::kPlain, "bin-open/xdg-open",
       {"xdg-open", "{s}cd/CARMA2/CARMA2.EXE"}, {}, "{s}cd/CARMA2/"},
      {"nothing on PATH to start it with: no program, the missing one named", PlainGame, "{s}bin-none", Way::kPlain,
       "", {"xdg-open", "{s}cd/CARMA2/CARMA2.EXE"}, {}, "{s}cd/CARMA2/"},
      {"a folder without the game keeps the name the game would have",
       [](const std::string& s) {
         // No exe to take the spelling from, so the plan falls back to the lower-case name and
         // still names a program.
         fs::create_directories(s + "empty");
         return s + "empty/";
       },
       "{s}bin-wine", Way::kPlain, "bin-wine/wine", {"wine", "{s}empty/carma2.exe"}, {}, "{s}empty/"},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchDir scratch;
    MakePrograms(scratch.path());
    const std::string folder = c.build(scratch.path());
    // HOME leads nowhere, so the plan must be worked out from the folder's own surroundings and
    // PATH, not from a look through the home.
    const GameLaunchPlan plan =
        PlanGameLaunch(folder, test::FakeEnvironment({{"PATH", Expand(c.path, scratch.path())}, {"HOME", "/nowhere"}}));
    EXPECT_EQ(plan.way, c.way);
    // An empty `program` means that nothing on PATH could be used; the plan's program must then be
    // empty too, not the scratch folder.
    EXPECT_EQ(plan.program, *c.program ? scratch / c.program : "");
    Strings arguments;
    for (const std::string& argument : c.arguments) arguments.push_back(Expand(argument, scratch.path()));
    EXPECT_EQ(plan.arguments, arguments);
    Strings environment;
    // Flattened to NAME=value so that a mismatch shows readable text.
    for (const auto& [name, value] : plan.environment) environment.push_back(name + "=" + value);
    Strings expectedEnvironment;
    for (const std::string& entry : c.environment) expectedEnvironment.push_back(Expand(entry, scratch.path()));
    EXPECT_EQ(environment, expectedEnvironment);
    EXPECT_EQ(plan.workingFolder, Expand(c.workingFolder, scratch.path()));
    // The candidates depend on the way alone, not on what PATH holds. Their order outranks that of
    // PATH: in the first case bin-open stands before bin-steam, and steam is still chosen.
    EXPECT_EQ(plan.candidates, c.way == Way::kSteam ? (Strings{"steam", "xdg-open"}) : (Strings{"wine", "xdg-open"}));
  }
}

// What the search finds, the launch must recognise: a Steam find starts through Steam with
// the same app id, a find in any prefix starts in that prefix.
TEST(GameLaunchPlan, AgreesWithWhereTheSearchFoundTheGame) {
  test::ScratchDir scratch;
  const std::string home = scratch / "home";
  // Steam and ~/.wine share one home with the Lutris and Bottles prefixes added below, which makes
  // the four installs counted later.
  fake::MakeHome(home, "steam");
  fake::MakeHome(home, "wine");
  fake::MakeWinePrefix(home + "/Games/gog/carmageddon-2");
  fake::MakeGameFolder(home + "/Games/gog/carmageddon-2/drive_c/GOG Games/Carmageddon 2");
  fake::MakeWinePrefix(home + "/.local/share/bottles/bottles/gog");
  fake::MakeGameFolder(home + "/.local/share/bottles/bottles/gog/drive_c/Program Files/Carma2");
  GameSearchLimits unhurried;
  unhurried.maxTime = std::chrono::minutes(1);
  const std::vector<GameInstall> installs = FindGameInstalls(test::FakeEnvironment({{"HOME", home}}), unhurried);
  // Without this count a search that found nothing would let the loop pass with no checks made.
  ASSERT_EQ(installs.size(), 4u);
  for (const GameInstall& install : installs) {
    SCOPED_TRACE(install.source + " " + install.folder);
    // An empty PATH leaves no program to choose, yet the way, arguments and environment must be
    // filled in all the same.
    const GameLaunchPlan plan = PlanGameLaunch(install.folder, test::FakeEnvironment({{"PATH", ""}}));
    if (!install.steamAppId.empty()) {
      EXPECT_EQ(plan.way, Way::kSteam);
      // The address is the last argument, whichever program is to open it.
      EXPECT_EQ(plan.arguments.back(), "steam://rungameid/" + install.steamAppId);
    } else {
      EXPECT_EQ(plan.way, Way::kWinePrefix);
      ASSERT_EQ(plan.environment.size(), 1u);
      // The prefix is given without a trailing slash, so adding "/drive_c/" must give the start of
      // the found folder. This ties the game to its own prefix and not to another in the same
      // home.
      EXPECT_EQ(install.folder.rfind(plan.environment[0].second + "/drive_c/", 0), 0u);
    }
  }
}

}  // namespace
}  // namespace sw2
