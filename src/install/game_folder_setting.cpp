#include "install/game_folder_setting.h"

#include "platform/ini_file.h"
#include "platform/path_text.h"

namespace sw2 {

std::string ReadGameFolderSetting(const std::string& configFile) {
  std::string folder = ReadIniValue(configFile, "General", "Path", "");
  if (folder.empty()) return folder;
  // "/games/carma2" and "C:\Games\Carma2" stand on their own, and so does "\Games\Carma2" on
  // the current drive; "carma2" and "C:carma2" hang off config.ini's folder.
  if (!PathFromUtf8(folder).has_root_directory()) folder.insert(0, FolderOf(configFile));
  return WithTrailingDelimiter(std::move(folder));
}

}  // namespace sw2
