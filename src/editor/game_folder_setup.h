#pragma once
// Where the editor's files go and where the game is: the editor's folders, decided once at
// creation; the game folder from config.ini, found on the machine or asked for,
// and remembered; starting the game.
#include <string>

#include "editor/editor_dialogs.h"
#include "platform/app_folders.h"
#include "savegame/field_access.h"

namespace sw2 {

struct EditorServices;

class GameFolderSetup {
 public:
  // Everything given must outlive the setup.
  GameFolderSetup(EditorDialogs& dialogs, const EditorServices& services, SavegameFields& fields);

  // Decides the editor's folders (app_folders.h); creates nothing.
  void DecideFolders();
  // The game folder config.ini names, when the game is in it; empty otherwise.
  std::string ConfiguredGameFolder() const;
  // At start: the game folder config.ini names when the game is in it; otherwise the one found
  // or asked for. The status to show once the slots are listed ("Game found: ..."), or none.
  std::u16string TakeConfiguredOrLocate();
  // Looks for the game and takes the one install found, or asks which one (or for carma2.exe).
  std::u16string LocateGame();
  // Starts the game in the game folder and says how ("Steam"; empty: directly); raises the
  // error to show when none is chosen or it could not be started.
  std::string StartGame() const;

  const AppFolders& Folders() const { return folders_; }
  // The folder slot exchange files go to, made when missing (without its trailing delimiter).
  std::string ExchangeFolder() const;

 private:
  // The dialog for carma2.exe; `noneFound`: no install was found, which its title says, and
  // it opens in the home folder.
  bool ChooseGameFolder(bool noneFound);
  void TakeGameFolder(const std::string& folder);

  EditorDialogs& dialogs_;
  const EditorServices& services_;
  SavegameFields& fields_;
  AppFolders folders_;
};

}  // namespace sw2
