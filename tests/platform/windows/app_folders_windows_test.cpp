// Where the command line keeps its files on Windows: beside the executable when it travels
// with a config.ini, else below %APPDATA%.
#include "platform/app_folders.h"

#include <gtest/gtest.h>

#include <map>

#include "support/error_text.h"
#include "support/fake_environment.h"
#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

// Settles whether config.ini and the exchange folder sit beside the executable or below the user's
// application data, then makes such folders for real. The choice is fed a fake environment, so the
// paths it expects below APPDATA need not exist; only the executable's folders are on disk. Making
// them is checked apart, first where only the upper part of the path is present, then where a file
// blocks the way.
TEST(AppFoldersWindows, PortableBesideItsConfigIniElseTheUsersApplicationData) {
  test::ScratchDir scratch;
  const std::string exe = scratch / "Tools\\";
  const std::string portableExe = scratch / "USB-Stick\\";
  test::CreateFolders(exe);
  test::CreateFolders(portableExe);
  // An empty config.ini is enough: its presence decides, not its content.
  test::WriteFile(portableExe + "config.ini", {});
  const std::string roaming = "C:\\Users\\Jürgen\\AppData\\Roaming";
  // Set in the environment but part of no expected path, so a choice of the local folder would
  // show.
  const std::string local = "C:\\Users\\Jürgen\\AppData\\Local";
  struct Case {
    const char* what;
    std::string exe;
    std::map<std::string, std::string> environment;
    AppFolders expected;
  };
  // The last two cases expect portable to be true although no config.ini lies beside that
  // executable: without an absolute APPDATA its own folder is the fallback.
  const Case cases[] = {
      {"installed", exe, {{"APPDATA", roaming}, {"LOCALAPPDATA", local}},
       {false, roaming + "\\Slotwright2\\config.ini", roaming + "\\Slotwright2\\exchange\\"}},
      {"trailing delimiters", exe, {{"APPDATA", roaming + "\\"}, {"LOCALAPPDATA", local + "\\\\"}},
       {false, roaming + "\\Slotwright2\\config.ini", roaming + "\\Slotwright2\\exchange\\"}},
      {"config.ini beside it", portableExe, {{"APPDATA", roaming}, {"LOCALAPPDATA", local}},
       {true, portableExe + "config.ini", portableExe + "exchange\\"}},
      {"no APPDATA", exe, {}, {true, exe + "config.ini", exe + "exchange\\"}},
      {"a relative APPDATA", exe, {{"APPDATA", "Roaming"}}, {true, exe + "config.ini", exe + "exchange\\"}},
  };
  for (const Case& c : cases) {
    const AppFolders folders = DecideAppFolders(c.exe, test::FakeEnvironment(c.environment));
    EXPECT_EQ(folders.portable, c.expected.portable) << c.what;
    EXPECT_EQ(folders.configFile, c.expected.configFile) << c.what;
    EXPECT_EQ(folders.exchangeFolder, c.expected.exchangeFolder) << c.what;
  }
}

TEST(AppFoldersWindows, CreatesMissingFoldersAndLeavesExistingOnesAlone) {
  test::ScratchDir scratch;
  test::CreateFolders(scratch / "AppData\\Roaming");
  test::WriteFile(scratch / "AppData\\Roaming\\kept.txt", {7});
  const std::string exchange = scratch / "AppData\\Roaming\\Slotwright2\\exchange\\";
  CreatePrivateFolders(exchange);
  EXPECT_EQ(test::NamesIn(scratch / "AppData\\Roaming"), (std::vector<std::string>{"Slotwright2", "kept.txt"}));
  EXPECT_EQ(test::NamesIn(scratch / "AppData\\Roaming\\Slotwright2"), std::vector<std::string>{"exchange"});
  CreatePrivateFolders(exchange);  // again: nothing to do
  // Forward slashes and no closing delimiter name the same folder.
  CreatePrivateFolders(scratch / "AppData/Roaming/Slotwright2/exchange");
  EXPECT_EQ(test::NamesIn(exchange), std::vector<std::string>{});
  EXPECT_EQ(test::ReadFile(scratch / "AppData\\Roaming\\kept.txt"), test::Bytes{7});
}

TEST(AppFoldersWindows, NamesTheFolderThatCannotBeMade) {
  test::ScratchDir scratch;
  test::WriteFile(scratch / "Slotwright2", {});  // a file where a folder should go
  const std::string message = test::MessageOf([&] { CreatePrivateFolders(scratch / "Slotwright2\\exchange\\"); });
  // The text names the folder that failed, Slotwright2, not the deeper one asked for, and without
  // a closing delimiter.
  const std::string expected = "Unable to create folder " + (scratch / "Slotwright2") + ": ";
  EXPECT_EQ(message.substr(0, expected.size()), expected) << message;
  EXPECT_GT(message.size(), expected.size()) << "the system's reason follows";
}

}  // namespace
}  // namespace sw2
