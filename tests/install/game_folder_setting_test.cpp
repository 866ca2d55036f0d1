// The game folder from config.ini, as the window and the command line both read it.
#include "install/game_folder_setting.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace sw2::test {
namespace {

TEST(GameFolderSetting, ARelativeFolderHangsOffConfigIniFolder) {
  ScratchDir dir;
  const std::string config = dir / "config.ini";
  const std::pair<std::string, std::string> cases[] = {
      {"Path=/games/carma2/", "/games/carma2/"},
      {"Path=/games/carma2", "/games/carma2/"},
      {"Path=carma2", dir.path() + "carma2/"},
      {"Path=../carma2/", dir.path() + "../carma2/"},
      {"Path=", ""},
      {"Other=1", ""},
  };
  for (const auto& [line, folder] : cases) {
    const std::string text = "[General]\r\n" + line + "\r\n";
    WriteFile(config, Bytes(text.begin(), text.end()));
    EXPECT_EQ(ReadGameFolderSetting(config), folder) << line;
  }
  EXPECT_EQ(ReadGameFolderSetting(dir / "missing.ini"), "");
}

}  // namespace
}  // namespace sw2::test
