// Start-up, the game folder, launching the game, and closing the window.
#include <QCloseEvent>
#include <QFileInfo>
#include <filesystem>
#include <optional>

#include "platform/delete_directory.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/path_case.h"
#include "platform/run_folder.h"
#include "platform/version_info.h"
#include "window/dialogs.h"
#include "window/form_exit_splash.h"
#include "window/form_main.h"

// Every executable that carries the main window carries its version record, so the title
// can read the version back from the file itself.
SW2_DEFINE_VERSION_RECORD(SW2_VERSION_MAJOR, SW2_VERSION_MINOR, SW2_VERSION_PATCH, SW2_VERSION_TWEAK);

namespace sw2 {
namespace {

constexpr const char* kGameExecutable = "carma2.exe";

}  // namespace

void TFormMain::FormCreate() {
  applicationTitle_ = QStringLiteral("Slotwright 2 v") +
                      QString::fromStdString(GetFileVersionString(services_.executablePath));
  setWindowTitle(applicationTitle_);
  SetStatus(QStringLiteral("Ready..."));
  DebugMemo->clear();
  // A folder of this run's own, never one found on the disk: closing removes it with its
  // content, and nothing the user keeps may be in it. The parent is where it may be made.
  const std::string runFolderParent = executableFolder_;
  if (const std::optional<std::string> folder = CreateRunFolder(runFolderParent)) {
    tempDir_ = *folder;
    tempDirMade_ = true;
    return;
  }
  // What needs the folder fails there, naming this path; closing leaves it alone.
  tempDir_ = runFolderParent + "slotwright2-run-XXXXXX/";
  throw Error("Unable to create temporary folder !");
}

void TFormMain::StartTimerTimer() {
  StartTimer->stop();
  const std::string configPath = executableFolder_ + "config.ini";
  std::string gamePath = ReadIniValue(configPath, "General", "Path", "");
  if (gamePath.empty() || gamePath.back() != '/') gamePath += '/';
  fields_.SetGamePath(gamePath);

  if (!std::filesystem::exists(ResolveCaseInsensitive(gamePath, kGameExecutable))) {
    FileDialogSettings settings;
    settings.title = QStringLiteral("Path to your Carma2.exe");
    settings.filter = QStringLiteral("Executable|*.exe");
    if (const auto chosen = services_.dialogs->OpenFile(settings)) {
      // Any file accepted in the dialog sets the folder; its own name is not looked at.
      gamePath = QFileInfo(*chosen).absolutePath().toStdString();
      if (gamePath.back() != '/') gamePath += '/';
      fields_.SetGamePath(gamePath);
      WriteIniValue(configPath, "General", "Path", gamePath);
    }
  }
  ActionRefreshAll->trigger();
  show();
}

int TFormMain::StartGame() {
  const std::string& folder = fields_.GamePath();
  return services_.launcher(ResolveCaseInsensitive(folder, kGameExecutable), folder);
}

void TFormMain::StartCarmageddonBtnClick() { StartGame(); }

void TFormMain::closeEvent(QCloseEvent* event) {
  hide();
  if (tempDirMade_) DeleteDirectory(tempDir_);
  TFormExitSplash splash;
  services_.dialogs->ShowModal(splash);
  event->accept();
}

}  // namespace sw2
