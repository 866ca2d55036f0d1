// Start-up and closing: the game folder from config.ini or asked for, what is left alone when
// none is chosen, and that a run leaves no files of its own behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_test_support.h"

namespace sw2::test {
namespace {

std::u16string U(const std::string& text) { return FromUtf8(text); }
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::string ConfigPath(const Installation& installation) { return installation.exeFolder() + "config.ini"; }

TEST(StartUp, WithTheGameFolderInConfigIniAsksNothingAndWritesNothing) {
  EditorSession s(PlayerSavegame(4));
  EXPECT_TRUE(s.dialogs.shown.empty());
  EXPECT_EQ(Text(ReadFile(ConfigPath(s.installation))), "[General]\r\nPath=" + s.installation.gameFolder() + "\r\n");
  EXPECT_EQ(s.editor->GamePath(), s.installation.gameFolder());
  EXPECT_TRUE(s.view.visible);
  EXPECT_EQ(s.view.rows.Count(), 4);
  EXPECT_EQ(s.view.status, u"Ready...");
  EXPECT_EQ(s.view.savegamePath, U(s.installation.savegame()));
  EXPECT_EQ(FolderEntries(s.installation.exeFolder()), std::vector<std::string>{"config.ini"});
  EXPECT_EQ(s.Saved(), PlayerSavegame(4));
}

TEST(StartUp, AFileOfTheGameFolderChosenIsWrittenToConfigIni) {
  struct Case {
    const char* name;
    std::optional<std::string> config;  // none: no config.ini; "<game>" stands for the game folder
    std::string expected;
  };
  const Case cases[] = {
      {"no config.ini", std::nullopt, "[General]\nPath=<game>\n"},
      {"path to another folder, other settings kept",
       "; Slotwright 2\r\n[Window]\r\nLeft=10\r\n\r\n[General]\r\nLanguage=en\r\nPath=/no/such/folder/\r\n# last\r\n",
       "; Slotwright 2\r\n[Window]\r\nLeft=10\r\n\r\n[General]\r\nLanguage=en\r\nPath=<game>\r\n# last\r\n"},
      {"no General section", "[Window]\r\nLeft=10\r\n", "[Window]\r\nLeft=10\r\n[General]\r\nPath=<game>\r\n"},
      {"empty path", "[General]\nPath=\nLanguage=en\n", "[General]\nPath=<game>\nLanguage=en\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = std::make_unique<EditorSession>(PlayerSavegame(4), false);
    // The first start found no game; the test sets the place up and starts again.
    Installation& installation = s->installation;
    if (c.config) installation.WriteConfig(*c.config);
    WriteFile(installation.gameFolder() + "setup.exe", {});
    s->view = FakeView{};
    s->dialogs = ScriptedDialogs{};
    // Any file of the game folder will do; its own name is not looked at.
    s->dialogs.fileAnswers.push_back(installation.gameFolder() + "setup.exe");
    s->Start();

    EXPECT_EQ(s->dialogs.Kinds(), std::vector<std::string>{"open"});
    EXPECT_EQ(s->dialogs.shown.at(0).title, u"Path to your Carma2.exe (no game install was found)");
    EXPECT_EQ(s->dialogs.shown.at(0).filter, u"Executable|*.exe");
    std::string expected = c.expected;
    expected.replace(expected.find("<game>"), 6, installation.gameFolder());
    EXPECT_EQ(Text(ReadFile(ConfigPath(installation))), expected);
    EXPECT_EQ(s->editor->GamePath(), installation.gameFolder());
    EXPECT_EQ(s->view.rows.Count(), 4);
    EXPECT_EQ(s->view.savegamePath, U(installation.savegame()));

    // The next start finds the folder without asking.
    s->dialogs = ScriptedDialogs{};
    s->Start();
    EXPECT_TRUE(s->dialogs.shown.empty());
    EXPECT_EQ(s->view.rows.Count(), 4);
  }
}

TEST(StartUp, WithoutAGameFolderChosenNothingIsWrittenAndRefreshAllAsksAgain) {
  for (const bool configElsewhere : {false, true}) {  // true: config.ini names a folder without the game
    SCOPED_TRACE(configElsewhere);
    EditorSession s(PlayerSavegame(4), false);
    // A folder without the game, but with a data folder where a savegame could be created.
    const std::string elsewhere = s.installation.root / "elsewhere";
    Installation::MakeFolder(elsewhere + Installation::Delimiter() + "data");
    if (configElsewhere) s.installation.WriteConfig("[General]\r\nPath=" + elsewhere + Installation::Delimiter() + "\r\nLanguage=en\r\n");
    const bool hadConfig = FileExists(ConfigPath(s.installation));
    const Bytes configBefore = hadConfig ? ReadFile(ConfigPath(s.installation)) : Bytes();
    // Where a savegame path without a game folder would lead: the current folder, or on Linux
    // the root folder.
    ASSERT_FALSE(std::filesystem::exists("data/savedgames.ars"));
    const bool rootSavegameBefore = std::filesystem::exists("/data/savedgames.ars");
    s.view = FakeView{};
    s.dialogs = ScriptedDialogs{};  // no answer queued: the dialog is cancelled
    s.Start();

    EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"open"});
    EXPECT_EQ(s.editor->GamePath(), "");
    EXPECT_EQ(s.view.status, u"No game folder chosen");
    EXPECT_EQ(s.view.savegamePath, u"");  // no savegame path was ever formed
    EXPECT_EQ(s.view.rows.Count(), 0);
    EXPECT_EQ(s.editor->CurrentSlot(), 0);
    EXPECT_EQ(s.view.car.items.size(), 53u);  // the boxes are filled all the same
    EXPECT_EQ(s.view.race.items.size(), 40u);

    // The slot commands do nothing at all: no question, no message, no file.
    s.dialogs.fileAnswers.push_back(s.installation.gameFolder() + "carma2.exe");
    s.dialogs.inputAnswers.push_back(u"Max");
    for (Command command : {Command::kRenamePlayer, Command::kExportSlot, Command::kImportSlot, Command::kDeleteSlot,
                            Command::kBackupSavegame, Command::kRaceProgress, Command::kRestoreEarlierCopy})
      s.editor->Run(command);
    s.editor->Patch();
    EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"open"});
    // Starting the game says why it cannot.
    s.editor->StartGame();
    EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{u"No game folder chosen."});
    EXPECT_TRUE(s.started.empty());

    EXPECT_FALSE(std::filesystem::exists("data/savedgames.ars"));
    EXPECT_EQ(std::filesystem::exists("/data/savedgames.ars"), rootSavegameBefore);
    EXPECT_EQ(FolderEntries(elsewhere + Installation::Delimiter() + "data"), std::vector<std::string>{});
    EXPECT_EQ(FileExists(ConfigPath(s.installation)), hadConfig);
    if (hadConfig) {
      EXPECT_EQ(ReadFile(ConfigPath(s.installation)), configBefore);
    }
    EXPECT_EQ(s.Saved(), PlayerSavegame(4));

    // "Refresh all" asks again; cancelled, nothing changes.
    s.dialogs = ScriptedDialogs{};
    s.editor->Run(Command::kRefreshAll);
    EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"open"});
    EXPECT_EQ(s.dialogs.shown.at(0).title, u"Path to your Carma2.exe (no game install was found)");
    EXPECT_EQ(s.view.status, u"No game folder chosen");
    EXPECT_EQ(s.editor->GamePath(), "");

    // Answered, it is the start-up question: the folder is stored and the slots are listed.
    s.dialogs.fileAnswers.push_back(s.installation.gameFolder() + "carma2.exe");
    s.editor->Run(Command::kRefreshAll);
    EXPECT_EQ(s.editor->GamePath(), s.installation.gameFolder());
    EXPECT_NE(Text(ReadFile(ConfigPath(s.installation))).find("Path=" + s.installation.gameFolder()),
              std::string::npos);
    EXPECT_EQ(s.view.rows.Count(), 4);
    EXPECT_EQ(s.editor->CurrentSlot(), 1);
    EXPECT_EQ(s.view.status, u"Refreshed: 4 slots");
    EXPECT_EQ(s.Saved(), PlayerSavegame(4));

    // From now on "Refresh all" no longer asks.
    s.dialogs.shown.clear();
    s.editor->Run(Command::kRefreshAll);
    EXPECT_TRUE(s.dialogs.shown.empty());
  }
}

// A relative game folder in config.ini is taken from the folder config.ini is in, whatever
// the current folder is; the game starts there too.
TEST(StartUp, ARelativeGameFolderIsTakenFromConfigIniFolder) {
  EditorSession s(PlayerSavegame(4), false);
  s.installation.WriteConfig("[General]\nPath=../game\n");
  s.view = FakeView{};
  s.dialogs = ScriptedDialogs{};
  s.Start();
  const std::string game = s.installation.exeFolder() + "../game" + Installation::Delimiter();
  EXPECT_TRUE(s.dialogs.shown.empty());
  EXPECT_EQ(s.editor->GamePath(), game);
  EXPECT_EQ(s.view.rows.Count(), 4);
  EXPECT_EQ(s.view.savegamePath, U(game + "data" + Installation::Delimiter() + "savedgames.ars"));
  s.editor->StartGame();
  EXPECT_EQ(s.started, std::vector<std::string>{game});
  EXPECT_TRUE(s.dialogs.shown.empty());
}

TEST(StartUp, RunsMakeNoWorkingFilesAndLeaveTheUsersFoldersAlone) {
  Installation installation;
  installation.PointConfigAtGame();
  WriteFile(installation.savegame(), PlayerSavegame(4));
  const std::string exe = installation.exeFolder();
  const std::string d = Installation::Delimiter();
  // A temp folder of the user's and a folder named like an older run's working folder.
  Installation::MakeFolder(exe + "temp");
  WriteFile(exe + "temp" + d + "notes.txt", Bytes{'n'});
  Installation::MakeFolder(exe + "slotwright2-run-Ab12Cd");
  WriteFile(exe + "slotwright2-run-Ab12Cd" + d + "0", Bytes{'k'});
  const std::vector<std::string> before = FolderEntries(exe);

  FakeView view;
  ScriptedDialogs dialogs;
  EditorServices services;
  services.clock = FixedTime;
  services.executableFolder = exe;
  services.environment = FakeEnvironment({});
  auto editor = std::make_unique<SlotEditor>(view, dialogs, services);
  editor->Create();
  editor->Start();
  view.selectedSlotRow = 1;
  editor->SlotPicked();
  editor->Run(Command::kDeleteSlot);
  EXPECT_TRUE(dialogs.Texts("error").empty());
  EXPECT_EQ(view.rows.Count(), 3);
  EXPECT_EQ(FolderEntries(exe), before);
  EXPECT_TRUE(editor->MayClose());
  EXPECT_EQ(FolderEntries(exe), before);
}

// Closing hides the window before the splash comes up; the game's files and config.ini are
// left alone.
TEST(Closing, HidesTheWindowBeforeTheSplash) {
  EditorSession s(PlayerSavegame(4));
  bool visibleThen = true;
  s.dialogs.onSplash = [&] { visibleThen = s.view.visible; };

  EXPECT_TRUE(s.editor->MayClose());

  EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"splash"});
  EXPECT_FALSE(visibleThen);
  EXPECT_FALSE(s.view.visible);
  EXPECT_EQ(s.Saved(), PlayerSavegame(4));
  EXPECT_TRUE(FileExists(ConfigPath(s.installation)));
}

}  // namespace
}  // namespace sw2::test
