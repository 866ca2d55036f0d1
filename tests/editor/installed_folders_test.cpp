// Where the editor's own files go on Linux: installed (no config.ini beside the executable)
// into the freedesktop folders the environment names, made private; portable beside the
// executable, whatever the home holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "editor_test_support.h"

namespace sw2::test {
namespace {

namespace fs = std::filesystem;

int ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

std::string ConfigText(const std::string& path) {
  if (!FileExists(path)) return "<none>";
  const Bytes bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// A machine where the search finds the game in `game`, with a home, a runtime folder and
// the freedesktop variables as the test sets them.
struct Machine {
  Machine() {
    WriteFile(game.savegame(), SlotRecordFixture(1, "Alice"));
    fs::create_directories(home);
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
  }
  EditorSession::Adjust Adjust() {
    return [this](EditorServices& services) {
      services.environment = FakeEnvironment(variables);
      services.findGameInstalls = [this] { return std::vector<GameInstall>{{game.gameFolder(), "Steam", "282030"}}; };
    };
  }
  Installation game;
  ScratchDir root;
  std::string home = root / "home";
  std::string runtime = root / "run";
  std::map<std::string, std::string> variables{{"HOME", home}, {"XDG_RUNTIME_DIR", runtime}};
};

TEST(InstalledFolders, TheEditorsFilesGoToTheFreedesktopPlaces) {
  Machine machine;
  const std::string config = machine.root / "xdg-config";
  const std::string data = machine.root / "xdg-data";
  machine.variables["XDG_CONFIG_HOME"] = config;
  machine.variables["XDG_DATA_HOME"] = data;
  EditorSession s(Bytes{}, false, machine.Adjust());

  EXPECT_EQ(ConfigText(config + "/slotwright2/config.ini"), "[General]\nPath=" + machine.game.gameFolder() + "\n");
  EXPECT_EQ(ModeOf(config + "/slotwright2"), 0700);
  EXPECT_FALSE(fs::exists(machine.home + "/.config"));
  EXPECT_FALSE(fs::exists(machine.runtime + "/slotwright2")) << "no working folder is made";
  // The exchange dialog opens in the data folder, made for it.
  s.editor->Run(Command::kExportSlot);
  ASSERT_EQ(s.dialogs.Kinds().back(), "save");
  EXPECT_EQ(s.dialogs.shown.back().folder, data + "/slotwright2/exchange");
  EXPECT_EQ(ModeOf(data + "/slotwright2/exchange"), 0700);
  EXPECT_EQ(FolderEntries(s.installation.exeFolder()), std::vector<std::string>{});

  // The next start reads the game folder back and asks nothing.
  EXPECT_TRUE(s.editor->MayClose());
  s.dialogs = ScriptedDialogs{};
  s.adjustServices = [&](EditorServices& services) {
    machine.Adjust()(services);
    services.findGameInstalls = [] { return std::vector<GameInstall>{}; };
  };
  s.Start();
  EXPECT_TRUE(s.dialogs.shown.empty());
  EXPECT_EQ(s.editor->GamePath(), machine.game.gameFolder());
  EXPECT_EQ(s.view.status, u"Ready...");
  EXPECT_EQ(FolderEntries(s.installation.exeFolder()), std::vector<std::string>{});
}

// The settings folder cannot be made (a file has its name): the error names it, the game
// found is used all the same, and as when config.ini cannot be written the slots are listed
// only by "Refresh all".
TEST(InstalledFolders, ASettingsFolderThatCannotBeMade) {
  Machine machine;
  const std::string blocker = machine.root / "not-a-folder";
  WriteFile(blocker, {'x'});
  machine.variables["XDG_CONFIG_HOME"] = blocker;
  EditorSession s(Bytes{}, false, machine.Adjust());

  EXPECT_EQ(s.dialogs.Texts("error"),
            std::vector<std::u16string>{u"Unable to create folder " + FromUtf8(blocker) + u": Not a directory."});
  EXPECT_EQ(s.editor->GamePath(), machine.game.gameFolder());
  EXPECT_EQ(s.view.rows.Count(), 0);
  EXPECT_EQ(ReadFile(blocker), Bytes{'x'});
  s.editor->Run(Command::kRefreshAll);
  EXPECT_EQ(s.view.rows.Count(), 1);
  EXPECT_EQ(s.dialogs.Texts("error").size(), 1u);
  EXPECT_EQ(FolderEntries(s.installation.exeFolder()), std::vector<std::string>{});
}

// A config.ini beside the executable keeps the editor portable, even with a home that has the
// game: its folder is used, nothing is searched, nothing goes to the home folder.
TEST(InstalledFolders, PortableStaysPortable) {
  Machine machine;
  EditorSession s(SlotRecordFixture(2, "Bob"), true, [&](EditorServices& services) {
    machine.Adjust()(services);
    services.findGameInstalls = [] {
      ADD_FAILURE() << "searched for the game";
      return std::vector<GameInstall>{};
    };
  });
  const std::string before = ConfigText(s.installation.exeFolder() + "config.ini");

  EXPECT_TRUE(s.dialogs.shown.empty());
  EXPECT_EQ(s.editor->GamePath(), s.installation.gameFolder());
  EXPECT_EQ(ConfigText(s.installation.exeFolder() + "config.ini"), before);
  EXPECT_FALSE(fs::exists(machine.home + "/.config"));
  EXPECT_FALSE(fs::exists(machine.home + "/.local/share/slotwright2"));
  EXPECT_FALSE(fs::exists(machine.runtime + "/slotwright2"));
}

}  // namespace
}  // namespace sw2::test
