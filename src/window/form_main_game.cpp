// The game folder: finding it at start-up, looking for installs, asking for it, and starting
// the game from it.
#include <filesystem>
#include <vector>

#include "platform/app_folders.h"
#include "platform/errors.h"
#include "platform/game_finder.h"
#include "platform/game_launch_plan.h"
#include "platform/ini_file.h"
#include "platform/path_case.h"
#include "window/dialogs.h"
#include "window/form_main.h"
#include "window/native_path.h"

namespace sw2 {
namespace {

constexpr const char* kGameExecutable = "carma2.exe";

std::string FolderOf(const std::string& file) { return file.substr(0, file.rfind('/') + 1); }

}  // namespace

void TFormMain::StartTimerTimer() {
  StartTimer->stop();
  std::string gamePath = ReadIniValue(folders_.configFile, "General", "Path", "");
  if (!gamePath.empty()) {
    // A relative folder is taken from where config.ini lives (beside the editor when it is
    // portable), not from wherever it was started; it is resolved here once, so nothing
    // later joins it again.
    if (gamePath.front() != '/') gamePath.insert(0, FolderOf(folders_.configFile));
    if (gamePath.back() != '/') gamePath += '/';
  }
  std::error_code ignored;
  QString found;
  if (!gamePath.empty() && std::filesystem::exists(ResolveCaseInsensitive(gamePath, kGameExecutable), ignored)) {
    fields_.SetGamePath(gamePath);
  } else {
    // Not found, it leaves no game folder: the root folder or a folder without the game would
    // get a savegame created in it by the first refresh.
    found = LocateGame();
  }
  // Said once the slots are listed, so neither "Refreshing..." nor "Ready..." hides it; a
  // status that something is missing ("No savegame found") stays.
  if (RefreshAll() && !found.isEmpty()) SetStatus(found);
  show();
}

QString TFormMain::LocateGame() {
  const std::vector<GameInstall> installs = FindGameInstalls(services_.environment, services_.gameSearch);
  if (installs.size() == 1) {
    TakeGameFolder(installs.front().folder);
    return QStringLiteral("Game found: %1 (%2)")
        .arg(PathForDisplay(installs.front().folder), PathForDisplay(installs.front().source));
  }
  if (installs.size() > 1) {
    std::vector<GameChoice> choices;
    for (const GameInstall& install : installs)
      choices.push_back({PathForDisplay(install.folder), PathForDisplay(install.source)});
    const std::optional<int> chosen = services_.dialogs->ChooseGame(
        QStringLiteral("Choose your Carma2.exe"),
        QStringLiteral("Carmageddon 2 is installed in more than one place. Which one do you play?"), choices);
    if (!chosen) return {};
    if (*chosen >= 0 && static_cast<std::size_t>(*chosen) < installs.size()) {
      TakeGameFolder(installs[static_cast<std::size_t>(*chosen)].folder);
      return {};
    }
  }
  ChooseGameFolder();
  return {};
}

bool TFormMain::ChooseGameFolder() {
  FileDialogSettings settings;
  settings.title = QStringLiteral("Path to your Carma2.exe");
  settings.filter = QStringLiteral("Executable|*.exe");
  const auto chosen = services_.dialogs->OpenFile(settings);
  if (!chosen) return false;
  // Any file accepted in the dialog sets the folder; its own name is not looked at.
  std::string folder = std::filesystem::absolute(PathBytes(*chosen)).parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  TakeGameFolder(folder);
  return true;
}

void TFormMain::TakeGameFolder(const std::string& folder) {
  fields_.SetGamePath(folder);
  // The freedesktop folder may not exist yet; a portable editor's folder is there already.
  if (!folders_.portable) CreatePrivateFolders(FolderOf(folders_.configFile));
  WriteIniValue(folders_.configFile, "General", "Path", folder);
}

void TFormMain::ActionRefreshAllExecute() {
  if (!SettleUnpatchedChanges()) return;  // the refresh loads slot 1 anew
  const QString found = HasGameFolder() ? QString() : LocateGame();
  if (RefreshAll() && !found.isEmpty()) SetStatus(found);
}

bool TFormMain::RefreshAll() {
  SetStatus(QStringLiteral("Refreshing..."));
  RefreshCombo(QStringLiteral("cars"));
  RefreshCombo(QStringLiteral("races"));
  if (!HasGameFolder()) {
    SetStatus(QStringLiteral("No game folder chosen"));
    return false;
  }
  return RefreshSlots();
}

int TFormMain::StartGame() {
  if (!HasGameFolder()) return kShellOpenPathNotFound;
  return services_.launcher(ProgramStartFor(PlanGameLaunch(GamePath(), services_.environment)));
}

void TFormMain::StartCarmageddonBtnClick() {
  if (!HasGameFolder()) throw Error("No game folder chosen");
  const GameLaunchPlan plan = PlanGameLaunch(GamePath(), services_.environment);
  const int result = services_.launcher(ProgramStartFor(plan));
  if (result <= 32) throw Error(GameLaunchFailureText(result, plan));
}

}  // namespace sw2
