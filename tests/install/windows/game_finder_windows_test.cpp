// Finding the game where Windows players have it, from the registry entries that Steam and
// GOG's installers write (written here into the test's Wine prefix), and how it is started.
#include "install/game_finder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "install/game_launch_plan.h"
#include "install/steam_library.h"
#include "platform/shell_launch.h"
#include "support/fake_environment.h"
#include "support/registry_key.h"
#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

using Way = GameLaunchPlan::Way;

using test::WrittenKey;

void MakeGame(const std::string& folder, const char* executable = "CARMA2.EXE") {
  test::CreateFolders(folder + "DATA");
  test::WriteFile(folder + executable, test::ReadFile(test::ProgramFolder() + "sw2_launch_probe.exe"));
}

// A text as Valve writes it, each '\' doubled.
std::string VdfQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return quoted + "\"";
}

std::string WithoutTrailing(std::string folder) {
  folder.pop_back();
  return folder;
}

struct Found {
  std::string folder;
  std::string source;
  std::string appId;
  bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& f) {
  return out << "{" << f.folder << ", " << f.source << ", " << f.appId << "}";
}

std::vector<Found> Search(const EnvironmentLookup& environment) {
  GameSearchLimits limits;
  limits.maxTime = std::chrono::seconds(30);  // Wine under load is slow; the budget is not under test
  std::vector<Found> found;
  for (const GameInstall& install : FindGameInstalls(environment, limits))
    found.push_back({install.folder, install.source, install.steamAppId});
  return found;
}

// Installs as the players' installers leave them: Steam's root named in HKEY_CURRENT_USER, a
// second library in its libraryfolders.vdf, GOG's entries in both registry views of
// HKEY_LOCAL_MACHINE, and a game below Program Files (x86), a few levels deep.
class WindowsInstalls : public ::testing::Test {
 protected:
  void SetUp() override {
    if (steamKey_.existed() || gogKey_.existed() || gog64Key_.existed())
      GTEST_SKIP() << "this Wine prefix has Steam or GOG registry entries of its own; the test leaves them alone";

    const std::string steam = scratch_ / "Steam\\";
    const std::string library = scratch_ / "Bibliothek Jürgen\\";
    test::CreateFolders(steam + "steamapps");
    test::CreateFolders(library + "steamapps");
    test::WriteFile(steam + "steamapps\\libraryfolders.vdf",
                    Bytes("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t" + VdfQuoted(WithoutTrailing(steam)) +
                          "\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t" + VdfQuoted(WithoutTrailing(library)) +
                          "\n\t\t\"apps\"\n\t\t{\n\t\t\t\"282030\"\t\t\"1\"\n\t\t}\n\t}\n}\n"));
    test::WriteFile(library + "steamapps\\appmanifest_282030.acf",
                    Bytes("\"AppState\"\n{\n\t\"appid\"\t\t\"282030\"\n\t\"installdir\"\t\t\"Carmageddon2\"\n}\n"));
    // A manifest whose folder is not one name below common\ is not followed out of the library.
    test::WriteFile(library + "steamapps\\appmanifest_4.acf",
                    Bytes("\"AppState\"\n{\n\t\"appid\"\t\t\"4\"\n\t\"installdir\"\t\t\"..\\\\..\\\\..\\\\Outside\"\n}\n"));
    MakeGame(library + "steamapps\\common\\Carmageddon2\\");
    MakeGame(scratch_ / "Outside\\");
    // Steam writes its own folder with '/' and in small letters.
    std::string steamPath = WithoutTrailing(steam);
    std::replace(steamPath.begin(), steamPath.end(), '\\', '/');
    steamKey_.SetText(L"", L"SteamPath", steamPath);

    MakeGame(scratch_ / "GOG Games\\Carmageddon 2\\");
    gogKey_.SetText(L"1079721453", L"path", scratch_ / "GOG Games\\Carmageddon 2");
    gogKey_.SetText(L"1207658885", L"path", scratch_ / "GOG Games\\Not installed");  // removed since
    MakeGame(scratch_ / "Spiele\\Carma2\\", "carma2.exe");
    gog64Key_.SetText(L"1079721453", L"path", scratch_ / "Spiele\\Carma2\\");
    // The Steam game listed by GOG too is given once, as Steam's.
    gog64Key_.SetText(L"1", L"path", library + "steamapps\\common\\Carmageddon2");

    MakeGame(scratch_ / "Program Files (x86)\\GOG Galaxy\\Games\\Carmageddon 2\\");
    MakeGame(scratch_ / "Program Files (x86)\\a\\b\\c\\d\\e\\Too deep\\");
  }

  static test::Bytes Bytes(const std::string& text) { return test::Bytes(text.begin(), text.end()); }

  // The search's folders: this scratch folder's, and a drive that does not exist.
  EnvironmentLookup Environment() const {
    return test::FakeEnvironment({{"ProgramFiles(x86)", scratch_ / "Program Files (x86)"},
                                  {"ProgramFiles", scratch_ / "Program Files"},
                                  {"SystemDrive", "Q:"}});
  }

  test::ScratchDir scratch_;
  WrittenKey steamKey_{HKEY_CURRENT_USER, L"Software\\Valve\\Steam"};
  WrittenKey gogKey_{HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\GOG.com\\Games"};
  WrittenKey gog64Key_{HKEY_LOCAL_MACHINE, L"SOFTWARE\\GOG.com\\Games"};
};

TEST_F(WindowsInstalls, FindsSteamGogAndProgramFilesInstalls) {
  const std::string s = scratch_.path();
  const std::vector<Found> expected{
      {s + "Bibliothek Jürgen\\steamapps\\common\\Carmageddon2\\", "Steam", "282030"},
      {s + "GOG Games\\Carmageddon 2\\", "GOG", ""},
      {s + "Spiele\\Carma2\\", "GOG", ""},
      {s + "Program Files (x86)\\GOG Galaxy\\Games\\Carmageddon 2\\", s + "Program Files (x86)", ""},
  };
  EXPECT_EQ(Search(Environment()), expected);
}

// What Start Game does with each install: Steam's address for the Steam one, the game's
// executable under its own name in its folder for the others.
TEST_F(WindowsInstalls, PlansSteamThroughItsAddressAndGogThroughItsExecutable) {
  const std::string s = scratch_.path();
  struct Case {
    std::string folder;
    Way way;
    std::string target;
    std::string checkedFile;  // what StartProgram checks before the shell gets it
  };
  const std::string steamGame = s + "Bibliothek Jürgen\\steamapps\\common\\Carmageddon2\\";
  const std::string gogGame = s + "GOG Games\\Carmageddon 2\\";
  const std::string otherGame = s + "Spiele\\Carma2\\";
  for (const Case& c : {Case{steamGame, Way::kSteam, "steam://rungameid/282030", ""},
                        // A folder inside the Steam game is still Steam's to start.
                        Case{steamGame + "DATA", Way::kSteam, "steam://rungameid/282030", ""},
                        Case{gogGame, Way::kPlain, gogGame + "CARMA2.EXE", gogGame + "CARMA2.EXE"},
                        Case{otherGame, Way::kPlain, otherGame + "carma2.exe", otherGame + "carma2.exe"}}) {
    SCOPED_TRACE(c.folder);
    const GameLaunchPlan plan = PlanGameLaunch(c.folder, ProcessEnvironment());
    EXPECT_EQ(plan.way, c.way);
    EXPECT_EQ(plan.target, c.target);
    EXPECT_EQ(plan.program, c.target);
    EXPECT_EQ(ProgramStartFor(plan).file, c.checkedFile);
    EXPECT_EQ(plan.workingFolder, c.folder.back() == '\\' ? c.folder : c.folder + "\\");
  }
}

// The GOG install started for real: the shell runs CARMA2.EXE (a stand-in) in its folder.
TEST_F(WindowsInstalls, StartsTheGogGameInItsFolder) {
  const std::string game = scratch_ / "GOG Games\\Carmageddon 2\\";
  const GameLaunchPlan plan = PlanGameLaunch(game, ProcessEnvironment());
  ASSERT_GT(StartProgram(ProgramStartFor(plan)), 32);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!test::FileExists(game + "launched.txt") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(test::FileExists(game + "launched.txt")) << "the game never started in its folder";
  const test::Bytes report = test::ReadFile(game + "launched.txt");
  const std::wstring folder(reinterpret_cast<const wchar_t*>(report.data()), report.size() / sizeof(wchar_t));
  EXPECT_EQ(::CompareStringOrdinal(folder.c_str(), -1, test::Widen(WithoutTrailing(game)).c_str(), -1, TRUE), CSTR_EQUAL)
      << test::Narrow(folder);
}

// Start Game where nothing can start: what fails is checked before the shell is asked, and
// the player is told what is missing.
TEST(WindowsGameLaunch, TellsWhatIsMissing) {
  test::ScratchDir scratch;
  test::CreateFolders(scratch / "Empty");
  struct Case {
    std::string folder;
    int result;
    std::string text;
  };
  for (const Case& c : {Case{scratch / "Gone\\", kShellOpenPathNotFound, "The folder " + (scratch / "Gone\\") + " was not found"},
                        Case{scratch / "Empty\\", kShellOpenFileNotFound, scratch / "Empty\\carma2.exe was not found"}}) {
    const GameLaunchPlan plan = PlanGameLaunch(c.folder, ProcessEnvironment());
    const int result = StartProgram(ProgramStartFor(plan));
    EXPECT_EQ(result, c.result) << c.folder;
    EXPECT_EQ(GameLaunchFailureText(result, plan), c.text);
  }
  // Steam's address with no Steam to open it.
  GameLaunchPlan steam;
  steam.way = Way::kSteam;
  steam.target = "steam://rungameid/282030";
  steam.candidates = {"Steam"};
  EXPECT_EQ(GameLaunchFailureText(kShellOpenNoAssociation, steam),
            "No program to start steam://rungameid/282030 was found: install Steam");
}

// Library paths as Steam writes them on Windows, in both layouts of libraryfolders.vdf.
TEST(WindowsSteamRecords, LibraryFoldersTakeWindowsPaths) {
  const std::string vdf =
      "\"libraryfolders\" { \"0\" { \"path\" \"C:\\\\Program Files (x86)\\\\Steam\" } "
      "\"1\" { \"path\" \"\\\\\\\\nas\\\\games\\\\\" } \"2\" { \"path\" \"relative\\\\folder\" } }";
  EXPECT_EQ(LibraryFoldersIn(vdf), (std::vector<std::string>{"C:\\Program Files (x86)\\Steam", "\\\\nas\\games\\"}));
  EXPECT_EQ(LibraryFoldersIn("\"LibraryFolders\" { \"1\" \"D:\\\\SteamLibrary\" }"),
            (std::vector<std::string>{"D:\\SteamLibrary"}));
}

}  // namespace
}  // namespace sw2
