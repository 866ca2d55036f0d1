// Start Game on Linux, the editor's own way: the launch plan for the game folder (Steam, a Wine
// prefix, a plain folder) carried out by the program start, real or recorded, and its failures
// in the error box. Stand-ins for wine and steam on PATH tell how they were started.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "editor_test_support.h"
#include "fake_home.h"
#include "savegame/demo_savegame.h"

namespace sw2::test {
namespace {

namespace fs = std::filesystem;

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

void WriteProgram(const std::string& path, const std::string& text) {
  WriteFile(path, TextBytes(text));
  ::chmod(path.c_str(), 0755);
}

// The editor's own game start, with its program start recorded instead of made.
EditorSession::Adjust RecordedStart(std::vector<ProgramStart>& launched,
                                    std::map<std::string, std::string> environment = {}) {
  return [&launched, environment = std::move(environment)](EditorServices& services) {
    services.startGame = nullptr;
    services.environment = FakeEnvironment(environment);
    services.startProgram = [&launched](const ProgramStart& start) {
      launched.push_back(start);
      return 42;
    };
  };
}

TEST(StartGame, StartsTheGamesExecutableInTheGameFolder) {
  for (const std::string executable : {"carma2.exe", "CARMA2.EXE"}) {  // the letter case of a copied disk
    SCOPED_TRACE(executable);
    std::vector<ProgramStart> launched;
    EditorSession s(PlayerSavegame(2), true, RecordedStart(launched));
    fs::rename(s.installation.gameFolder() + "carma2.exe", s.installation.gameFolder() + executable);
    ASSERT_TRUE(launched.empty());

    s.editor->StartGame();

    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].file, s.installation.gameFolder() + executable);
    EXPECT_EQ(launched[0].workingFolder, s.installation.gameFolder());
    EXPECT_TRUE(s.dialogs.shown.empty());
    EXPECT_EQ(s.Saved(), PlayerSavegame(2));
  }
}

TEST(StartGame, TheSystemsStartRunsWineInTheGameFolderOnce) {
  for (const bool relative : {false, true}) {  // the Path= value relative to the executable's folder
    SCOPED_TRACE(relative);
    Installation place;
    // A stand-in for wine, first on PATH, tells where it was started and with what.
    const std::string bin = place.root / "bin/";
    const std::string report = place.root / "wine-report";
    fs::create_directories(bin);
    WriteProgram(bin + "wine", "#!/bin/sh\npwd -P > '" + report + ".part'\nprintf '%s\\n' \"$1\" >> '" + report +
                                   ".part'\nmv '" + report + ".part' '" + report + "'\n");
    EditorSession s(PlayerSavegame(2), false, [&](EditorServices& services) {
      services.startGame = nullptr;
      services.environment = FakeEnvironment({{"PATH", bin + ":" + std::getenv("PATH")}});
    });
    s.installation.WriteConfig("[General]\nPath=" + (relative ? std::string("../game") : s.installation.gameFolder()) +
                               "\n");
    s.dialogs = ScriptedDialogs{};
    s.Start();
    ASSERT_TRUE(s.dialogs.shown.empty());

    s.editor->StartGame();

    // Started once, in the game folder, with the game's own path: the folder is not joined twice.
    for (int waited = 0; waited < 500 && !FileExists(report); ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(FileExists(report));
    const Bytes reported = ReadFile(report);
    const std::string lines(reported.begin(), reported.end());
    const std::string game = fs::canonical(s.installation.gameFolder()).string();
    const std::string first = lines.substr(0, lines.find('\n'));
    const std::string second = lines.substr(first.size() + 1, lines.find('\n', first.size() + 1) - first.size() - 1);
    EXPECT_EQ(first, game);
    EXPECT_EQ(fs::canonical(second).string(), game + "/carma2.exe");
    EXPECT_TRUE(s.dialogs.shown.empty());
    EXPECT_EQ(s.view.status, u"Game started (Wine)");
  }
}

TEST(StartGame, AFailureToStartIsShownWithWhatFailed) {
  struct Case {
    const char* cause;
    std::string error;  // "<game>" stands for the game folder
  };
  const Case cases[] = {
      {"no launcher", "No program to start <game>carma2.exe was found: install wine or xdg-open."},
      {"no game", "<game>carma2.exe was not found."},
      {"no folder", "The folder <game> was not found."},
      {"broken launcher", "<game>carma2.exe could not be started."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    const std::string cause = c.cause;
    Installation place;
    const std::string bin = place.root / "bin/";
    fs::create_directories(bin);
    if (cause == "broken launcher") {
      // Found and executable, but its interpreter does not exist.
      WriteProgram(bin + "wine", "#!/nonexistent/interpreter\n");
    } else {
      // A wine that records being started, which must not happen but for the cause under test.
      WriteProgram(bin + "wine", "#!/bin/sh\ntouch '" + (place.root / "started") + "'\n");
    }
    EditorSession s(PlayerSavegame(2), true, [&](EditorServices& services) {
      services.startGame = nullptr;
      services.environment = FakeEnvironment({{"PATH", cause == "no launcher" ? place.root / "empty" : bin}});
    });
    const std::string game = s.installation.gameFolder();
    if (cause == "no game") fs::remove(game + "carma2.exe");
    if (cause == "no folder") fs::rename(game, s.installation.root / "moved");

    s.editor->StartGame();

    std::string error = c.error;
    error.replace(error.find("<game>"), 6, game);
    EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{FromUtf8(error)});
    EXPECT_EQ(s.dialogs.shown.at(0).title, s.editor->ApplicationTitle());
    EXPECT_FALSE(FileExists(place.root / "started"));
  }
}

// A home with the game installed as `kind` says, found by the editor's own search; PATH holds
// stand-ins for steam, wine and xdg-open.
struct InstalledGame {
  explicit InstalledGame(const std::string& kind) {
    fs::create_directories(home);
    game = fake::MakeHome(home, kind);
    fs::create_directories(bin);
    for (const char* program : {"steam", "wine", "xdg-open"}) WriteProgram(bin + program, "#!");
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
  }
  EditorSession::Adjust Adjust(std::vector<ProgramStart>* launched, const std::string& path) {
    return [this, launched, path](EditorServices& services) {
      services.startGame = nullptr;
      services.findGameInstalls = nullptr;
      services.gameSearch.maxTime = std::chrono::minutes(1);  // fake homes are small; the machine may be busy
      services.environment = FakeEnvironment({{"HOME", home}, {"XDG_RUNTIME_DIR", runtime}, {"PATH", path}});
      if (launched) {
        services.startProgram = [launched](const ProgramStart& start) {
          launched->push_back(start);
          return 42;
        };
      }
    };
  }
  ScratchDir root;
  std::string home = root / "home";
  std::string bin = root / "bin/";
  std::string runtime = root / "run";
  std::string game;  // where the fake home has it, ending in '/'
};

TEST(StartGame, TheWayTheGameIsInstalled) {
  struct Case {
    std::string kind;
    std::string program;
    std::vector<std::string> arguments;  // "<game>" for the game folder
    std::vector<std::pair<std::string, std::string>> environment;  // "<home>" for the home folder
    std::string file;
    std::u16string status;
  };
  const Case cases[] = {
      // Steam: steam with the game's address, nothing to check beforehand.
      {"steam", "steam", {"steam", "steam://rungameid/282030"}, {}, "", u"Game started (Steam)"},
      // A Wine prefix: wine in that prefix.
      {"wine", "wine", {"wine", "<game>CARMA2.EXE"}, {{"WINEPREFIX", "<home>/.wine"}}, "<game>CARMA2.EXE",
       u"Game started (Wine prefix)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    InstalledGame installed(c.kind);
    std::vector<ProgramStart> launched;
    EditorSession s(Bytes{}, false, installed.Adjust(&launched, installed.root / "bin"));
    ASSERT_EQ(s.editor->GamePath(), installed.game);
    EXPECT_EQ(s.view.rows.Count(), static_cast<int>(MakeDemoSavegame().size() / SlotRecordSize));

    s.editor->StartGame();

    EXPECT_TRUE(s.dialogs.Texts("error").empty());
    ASSERT_EQ(launched.size(), 1u);
    const ProgramStart& start = launched.front();
    const auto expand = [&](std::string text) {
      for (const auto& [mark, value] : {std::pair<std::string, std::string>{"<game>", installed.game}, {"<home>", installed.home}})
        if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
      return text;
    };
    EXPECT_EQ(start.program, installed.bin + c.program);
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) arguments.push_back(expand(argument));
    EXPECT_EQ(start.arguments, arguments);
    std::vector<std::pair<std::string, std::string>> environment;
    for (const auto& [name, value] : c.environment) environment.emplace_back(name, expand(value));
    EXPECT_EQ(start.environment, environment);
    EXPECT_EQ(start.workingFolder, installed.game);
    EXPECT_EQ(start.file, expand(c.file));
    EXPECT_EQ(s.view.status, c.status);
  }
}

// Nothing on PATH can start a Steam game: the error names the address and what to install.
TEST(StartGame, WithoutSteamItSaysWhatToInstall) {
  InstalledGame installed("steam");
  EditorSession s(Bytes{}, false, installed.Adjust(nullptr, installed.root / "empty"));
  ASSERT_EQ(s.editor->GamePath(), installed.game);

  s.editor->StartGame();

  EXPECT_EQ(s.dialogs.Texts("error"),
            std::vector<std::u16string>{u"No program to start steam://rungameid/282030 was found: install steam or xdg-open."});
}

}  // namespace
}  // namespace sw2::test
