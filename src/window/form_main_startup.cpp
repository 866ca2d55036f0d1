// Creating and closing the window.
#include <QCloseEvent>
#include <filesystem>

#include "platform/delete_directory.h"
#include "platform/errors.h"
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
  tempDir_ = executableFolder_ + "temp/";
  std::error_code ignored;
  std::filesystem::create_directories(tempDir_, ignored);
  if (!std::filesystem::is_directory(tempDir_, ignored)) throw Error("Unable to create temporary folder !");
}

void TFormMain::closeEvent(QCloseEvent* event) {
  hide();
  DeleteDirectory(tempDir_);
  TFormExitSplash splash;
  services_.dialogs->ShowModal(splash);
  event->accept();
}

}  // namespace sw2
