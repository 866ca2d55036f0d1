// Start-up and closing: the game folder from config.ini or asked for, what is left alone when
// none is chosen, the run's own working folder, and what closing removes.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_test_support.h"

namespace sw2::test {
namespace {

std::u16string U(const std::string& text) { return FromUtf8(text); }
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::string ConfigPath(const Installation& installation) { return installation.exeFolder() + "config.ini"; }

// The run folder's name: slotwright2-run-<process id>-<six letters or digits>, with a delimiter.
bool IsRunFolderIn(const std::string& folder, const std::string& parent) {
  if (folder.compare(0, parent.size(), parent) != 0) return false;
  const std::string name = folder.substr(parent.size());
  const std::string prefix = "slotwright2-run-";
  return name.compare(0, prefix.size(), prefix) == 0 && name.size() > prefix.size() + 8 &&
         std::filesystem::is_directory(PathFromUtf8(folder));
}

TEST(StartUp, WithTheGameFolderInConfigIniAsksNothingAndWritesNothing) {
  EditorSession s(PlayerSavegame(4));
  EXPECT_TRUE(s.dialogs.shown.empty());
  EXPECT_EQ(Text(ReadFile(ConfigPath(s.installation))), "[General]\r\nPath=" + s.installation.gameFolder() + "\r\n");
  EXPECT_EQ(s.editor->GamePath(), s.installation.gameFolder());
  EXPECT_TRUE(s.view.visible);
  EXPECT_EQ(s.view.rows.Count(), 4);
  EXPECT_EQ(s.view.status, u"Ready...");
  EXPECT_EQ(s.view.savegamePath, U(s.installation.savegame()));
  EXPECT_TRUE(IsRunFolderIn(s.editor->TempDir(), s.installation.exeFolder())) << s.editor->TempDir();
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
    EXPECT_EQ(s->dialogs.shown.at(0).title, u"Path to your Carma2.exe");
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
    EXPECT_EQ(s.dialogs.shown.at(0).title, u"Path to your Carma2.exe");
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
    EXPECT_EQ(s.view.status, u"Ready...");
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

TEST(StartUp, EachRunHasAWorkingFolderOfItsOwn) {
  Installation installation;
  installation.PointConfigAtGame();
  WriteFile(installation.savegame(), PlayerSavegame(4));
  const std::string exe = installation.exeFolder();
  const std::string d = Installation::Delimiter();
  // A temp folder of the user's and a folder left by a run that was killed.
  Installation::MakeFolder(exe + "temp");
  WriteFile(exe + "temp" + d + "notes.txt", Bytes{'n'});
  Installation::MakeFolder(exe + "slotwright2-run-Ab12Cd");
  WriteFile(exe + "slotwright2-run-Ab12Cd" + d + "0", Bytes{'k'});

  const auto start = [&](FakeView& view, ScriptedDialogs& dialogs) {
    EditorServices services;
    services.clock = FixedTime;
    services.executableFolder = exe;
    services.environment = FakeEnvironment({});
    auto editor = std::make_unique<SlotEditor>(view, dialogs, services);
    editor->Create();
    editor->Start();
    return editor;
  };
  FakeView firstView, secondView;
  ScriptedDialogs firstDialogs, secondDialogs;
  auto first = start(firstView, firstDialogs);
  auto second = start(secondView, secondDialogs);
  const std::string firstFolder = first->TempDir();
  const std::string secondFolder = second->TempDir();
  EXPECT_TRUE(IsRunFolderIn(firstFolder, exe)) << firstFolder;
  EXPECT_TRUE(IsRunFolderIn(secondFolder, exe)) << secondFolder;
  EXPECT_NE(firstFolder, secondFolder);

  // The working files of a delete go into the run's own folder.
  firstView.selectedSlotRow = 1;
  first->SlotPicked();
  first->Run(Command::kDeleteSlot);
  EXPECT_TRUE(firstDialogs.Texts("error").empty());
  EXPECT_EQ(FolderEntries(firstFolder), (std::vector<std::string>{"0", "2", "3"}));

  EXPECT_TRUE(first->MayClose());
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(firstFolder)));
  EXPECT_TRUE(std::filesystem::is_directory(PathFromUtf8(secondFolder)));
  EXPECT_TRUE(second->MayClose());
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(secondFolder)));

  EXPECT_EQ(FolderEntries(exe), (std::vector<std::string>{"config.ini", "slotwright2-run-Ab12Cd",
                                                          "slotwright2-run-Ab12Cd/0", "temp", "temp/notes.txt"}));
}

// Closing hides the window and removes the run folder with everything in it before the splash
// comes up; the game's files and config.ini are left alone.
TEST(Closing, HidesTheWindowAndRemovesTheRunFolderBeforeTheSplash) {
  EditorSession s(PlayerSavegame(4));
  const std::string temp = s.editor->TempDir();
  const std::string d = Installation::Delimiter();
  Installation::MakeFolder(temp + "slot" + d + "inner");
  WriteFile(temp + "slot" + d + "inner" + d + "part", Bytes{'x'});
  WriteFile(temp + ".hidden", Bytes{'y'});
  bool visibleThen = true;
  bool tempThereThen = true;
  s.dialogs.onSplash = [&] {
    visibleThen = s.view.visible;
    tempThereThen = std::filesystem::exists(PathFromUtf8(temp));
  };

  EXPECT_TRUE(s.editor->MayClose());

  EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"splash"});
  EXPECT_FALSE(visibleThen);
  EXPECT_FALSE(tempThereThen);
  EXPECT_FALSE(s.view.visible);
  EXPECT_EQ(s.Saved(), PlayerSavegame(4));
  EXPECT_TRUE(FileExists(ConfigPath(s.installation)));
}

}  // namespace
}  // namespace sw2::test
