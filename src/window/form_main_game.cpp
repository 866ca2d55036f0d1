// The game folder: finding it at start-up, asking for it, and starting the game from it.
#include <filesystem>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/path_case.h"
#include "platform/shell_launch.h"
#include "window/dialogs.h"
#include "window/form_main.h"
#include "window/native_path.h"

namespace sw2 {
namespace {

constexpr const char* kGameExecutable = "carma2.exe";

}  // namespace

void TFormMain::StartTimerTimer() {
  StartTimer->stop();
  std::string gamePath = ReadIniValue(executableFolder_ + "config.ini", "General", "Path", "");
  if (!gamePath.empty()) {
    // A relative folder is taken from where the editor lives, not from wherever it was
    // started; it is resolved here once, so nothing later joins it again.
    if (gamePath.front() != '/') gamePath.insert(0, executableFolder_);
    if (gamePath.back() != '/') gamePath += '/';
  }
  std::error_code ignored;
  if (!gamePath.empty() && std::filesystem::exists(ResolveCaseInsensitive(gamePath, kGameExecutable), ignored)) {
    fields_.SetGamePath(gamePath);
  } else {
    // Cancelled, it leaves no game folder: the root folder or a folder without the game would
    // get a savegame created in it by the first refresh.
    ChooseGameFolder();
  }
  RefreshAll();
  show();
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
  fields_.SetGamePath(folder);
  WriteIniValue(executableFolder_ + "config.ini", "General", "Path", folder);
  return true;
}

void TFormMain::ActionRefreshAllExecute() {
  if (!SettleUnpatchedChanges()) return;  // the refresh loads slot 1 anew
  if (!HasGameFolder()) ChooseGameFolder();
  RefreshAll();
}

void TFormMain::RefreshAll() {
  SetStatus(QStringLiteral("Refreshing..."));
  RefreshCombo(QStringLiteral("cars"));
  RefreshCombo(QStringLiteral("races"));
  if (!HasGameFolder()) {
    SetStatus(QStringLiteral("No game folder chosen"));
    return;
  }
  RefreshSlots();
}

std::string TFormMain::GameExecutable() const { return ResolveCaseInsensitive(GamePath(), kGameExecutable); }

int TFormMain::StartGame() {
  if (!HasGameFolder()) return kShellOpenPathNotFound;
  return services_.launcher(GameExecutable(), GamePath());
}

void TFormMain::StartCarmageddonBtnClick() {
  if (!HasGameFolder()) throw Error("No game folder chosen");
  const int result = StartGame();
  if (result <= 32) throw Error(ShellOpenFailureText(result, GameExecutable(), GamePath()));
}

}  // namespace sw2
