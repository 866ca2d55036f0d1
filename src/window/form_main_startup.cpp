// Creating and closing the window.
#include <QCloseEvent>
#include <filesystem>
#include <optional>

#include "platform/app_folders.h"
#include "platform/delete_directory.h"
#include "platform/errors.h"
#include "platform/run_folder.h"
#include "platform/version_info.h"
#include "window/dialogs.h"
#include "window/form_exit_splash.h"
#include "window/form_main.h"

// Every executable that carries the main window carries its version record, so the title
// can read the version back from the file itself.
SW2_DEFINE_VERSION_RECORD(SW2_VERSION_MAJOR, SW2_VERSION_MINOR, SW2_VERSION_PATCH, SW2_VERSION_TWEAK);

namespace sw2 {

void TFormMain::FormCreate() {
  applicationTitle_ = QStringLiteral("Slotwright 2 v") +
                      QString::fromStdString(GetFileVersionString(services_.executablePath));
  setWindowTitle(applicationTitle_);
  SetStatus(QStringLiteral("Ready..."));
  DebugMemo->clear();
  folders_ = DecideAppFolders(services_.executableFolder, services_.environment);
  // A folder of this run's own, never one found on the disk: closing removes it with its
  // content, and nothing the user keeps may be in it. The parent is where it may be made.
  const std::string runFolderParent = folders_.workingFolderParent;
  if (!folders_.portable) {
    try {
      CreatePrivateFolders(runFolderParent);
    } catch (const IoError&) {
      // The run folder cannot be made in it either; that failure below is what the user is told.
    }
  }
  if (const std::optional<std::string> folder = CreateRunFolder(runFolderParent)) {
    tempDir_ = *folder;
    tempDirMade_ = true;
    return;
  }
  // What needs the folder fails there, naming this path; closing leaves it alone.
  tempDir_ = runFolderParent + "slotwright2-run-XXXXXX/";
  throw Error("Unable to create temporary folder !");
}

void TFormMain::closeEvent(QCloseEvent* event) {
  // Edits that were not patched would go with the window: the player decides first.
  bool close = false;
  Guarded([&] { close = SettleUnpatchedChanges(); });
  if (!close) {
    event->ignore();
    return;
  }
  hide();
  if (tempDirMade_) DeleteDirectory(tempDir_);
  TFormExitSplash splash;
  services_.dialogs->ShowModal(splash);
  event->accept();
}

}  // namespace sw2
