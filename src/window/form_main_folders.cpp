// The editor's own folders, as decided at creation (app_folders.h).
#include "platform/app_folders.h"
#include "platform/errors.h"
#include "window/form_main.h"
#include "window/native_path.h"

namespace sw2 {

QString TFormMain::ExchangeFolder() const {
  std::string folder = folders_.exchangeFolder;
  if (!folders_.portable) {
    try {
      CreatePrivateFolders(folder);
    } catch (const IoError&) {
      // The dialog then opens elsewhere, and the user saves the file wherever they like.
    }
  }
  // Without its trailing '/', as the dialogs have always been given it.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return PathText(folder);
}

}  // namespace sw2
