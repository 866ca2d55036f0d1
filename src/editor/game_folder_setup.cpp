#include "editor/game_folder_setup.h"

#include <filesystem>

#include "editor/display_text.h"
#include "editor/editor_services.h"
#include "platform/errors.h"
#include "install/game_folder_setting.h"
#include "platform/ini_file.h"
#include "platform/path_case.h"
#include "platform/path_text.h"

namespace sw2 {
namespace {

constexpr const char* kGameExecutable = "carma2.exe";

// The user's home folder, where a search by hand starts best; empty when unknown.
std::string HomeFolder(const EnvironmentLookup& environment) {
#ifdef _WIN32
  const char* kHome = "USERPROFILE";
#else
  const char* kHome = "HOME";
#endif
  return AbsolutePathValue(environment(kHome)).value_or(std::string());
}

}  // namespace

GameFolderSetup::GameFolderSetup(EditorDialogs& dialogs, const EditorServices& services, SavegameFields& fields)
    : dialogs_(dialogs), services_(services), fields_(fields) {}

void GameFolderSetup::DecideFolders() {
  folders_ = DecideAppFolders(services_.executableFolder, services_.environment);
}

std::string GameFolderSetup::ConfiguredGameFolder() const {
  std::string gamePath = ReadGameFolderSetting(folders_.configFile);
  std::error_code ignored;
  if (gamePath.empty() ||
      !std::filesystem::exists(PathFromUtf8(ResolveCaseInsensitive(gamePath, kGameExecutable)), ignored))
    return {};
  return gamePath;
}

std::u16string GameFolderSetup::TakeConfiguredOrLocate() {
  if (std::string gamePath = ConfiguredGameFolder(); !gamePath.empty()) {
    fields_.SetGamePath(std::move(gamePath));
    return {};
  }
  // Not found, it leaves no game folder: the root folder or a folder without the game would
  // get a savegame created in it by the first refresh.
  return LocateGame();
}

std::u16string GameFolderSetup::LocateGame() {
  const std::vector<GameInstall> installs = services_.findGameInstalls();
  if (installs.size() == 1) {
    TakeGameFolder(installs.front().folder);
    return u"Game found: " + PathForDisplay(installs.front().folder) + u" (" +
           PathForDisplay(installs.front().source) + u")";
  }
  if (installs.size() > 1) {
    std::vector<GameChoice> choices;
    for (const GameInstall& install : installs)
      choices.push_back({PathForDisplay(install.folder), PathForDisplay(install.source)});
    const std::optional<int> chosen = dialogs_.ChooseGame(
        u"Choose your Carma2.exe", u"Carmageddon 2 is installed in more than one place. Which one do you play?",
        choices);
    if (!chosen) return {};
    if (*chosen >= 0 && static_cast<std::size_t>(*chosen) < installs.size()) {
      TakeGameFolder(installs[static_cast<std::size_t>(*chosen)].folder);
      return {};
    }
  }
  // With nothing found the player is told so, and the search by hand starts at home rather than
  // wherever the editor was started from.
  ChooseGameFolder(installs.empty());
  return {};
}

bool GameFolderSetup::ChooseGameFolder(bool noneFound) {
  FileDialogSettings settings;
  settings.title = noneFound ? u"Path to your Carma2.exe (no game install was found)" : u"Path to your Carma2.exe";
  settings.filter = u"Executable|*.exe";
  if (noneFound) settings.initialFolder = HomeFolder(services_.environment);
  const std::optional<std::string> chosen = dialogs_.OpenFile(settings);
  if (!chosen) return false;
  // Any file accepted in the dialog sets the folder; its own name is not looked at.
  const std::string folder = Utf8FromPath(std::filesystem::absolute(PathFromUtf8(*chosen)).parent_path());
  TakeGameFolder(WithTrailingDelimiter(folder));
  return true;
}

void GameFolderSetup::TakeGameFolder(const std::string& folder) {
  fields_.SetGamePath(folder);
  // The system's folder may not exist yet; a portable editor's folder is there already.
  if (!folders_.portable) CreatePrivateFolders(FolderOf(folders_.configFile));
  WriteIniValue(folders_.configFile, "General", "Path", folder);
}

std::string GameFolderSetup::StartGame() const {
  if (fields_.GamePath().empty()) throw Error("No game folder chosen");
  return services_.startGame(fields_.GamePath());
}

std::string GameFolderSetup::ExchangeFolder() const {
  std::string folder = folders_.exchangeFolder;
  if (!folders_.portable) {
    try {
      CreatePrivateFolders(folder);
    } catch (const IoError&) {
      // The dialog then opens elsewhere, and the user saves the file wherever they like.
    }
  }
  // Without its trailing delimiter, as the dialogs have always been given it.
  if (folder.size() > 1 && IsPathDelimiter(folder.back())) folder.pop_back();
  return folder;
}

}  // namespace sw2
