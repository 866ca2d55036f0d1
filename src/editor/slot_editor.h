#pragma once
// The presenter of the main window: the editor's whole behaviour, with one entry point per
// player action. It owns the savegame store, the run's automatic copies and the slot list; the
// game folder set-up (game_folder_setup.h), the slot form with its edits not patched yet
// (slot_form.h) and the bought-car list (bought_car_list.h) are its parts, and the slot file
// commands are its own. A window only shows what it is told through EditorView, asks through
// EditorDialogs, and calls the entry point of each user action.
//
// Every entry point runs guarded: a failure ends it there and shows its message in the error
// box (captioned with the application title); no exception leaves it. When the failure was a
// text that is no number, the box holding that text is pointed at once the box is closed.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/command_table.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_services.h"
#include "editor/editor_view.h"
#include "editor/game_folder_setup.h"
#include "editor/slot_form.h"
#include "editor/slot_list_read.h"
#include "platform/app_folders.h"
#include "platform/file_watch.h"
#include "savegame/auto_backup.h"
#include "savegame/field_access.h"
#include "savegame/savegame_store.h"
#include "savegame/slot.h"

namespace sw2 {

class SlotEditor {
 public:
  // `view` and `dialogs` must outlive the editor. Nothing is shown until Create().
  SlotEditor(EditorView& view, EditorDialogs& dialogs, EditorServices services = {});
  ~SlotEditor();
  SlotEditor(const SlotEditor&) = delete;
  SlotEditor& operator=(const SlotEditor&) = delete;

  // ---- entry points, one per player action ----
  // May come first, before the window builds its widgets: on other threads meanwhile, the
  // running processes are looked at for the start's status and, when config.ini names the
  // game's folder, the savegame is read for the slot list; Start lists what was read when the
  // file is still as it was (and reads again when not). Shows nothing.
  void ReadAhead();
  // The window was created: the title, the first status, the editor's folders.
  void Create();
  // The first tick after the window is shown: the game folder from config.ini, found or asked
  // for, then Refresh all; the window is shown.
  void Start();
  void Run(Command command);  // a command of the command table
  void RefreshAll();
  void SlotPicked();          // the user selected a slot row
  void Patch();
  void MaximizeApo();
  void CarTextChanged();      // the user picked or typed in the car box
  void RaceTextChanged();     // the user picked or typed in the race box
  void BoughtCarPicked();     // the user selected a bought-car entry
  void AddCurrentCarToOwned();
  void GiveAllCars();
  void ResetToEagleOnly();
  void RemoveCurrentCar();
  void SortCars();
  void RenamePlayer();
  void ExportSlot();
  void ImportSlot();
  void DeleteSlot();
  void BackupSavegame();
  void RaceProgress();
  void RestoreEarlierCopy();
  void StartGame();
  // The user asked to close the window. Settles edits that were not patched first; when the
  // window may close, hides it and shows the exit splash. False: the
  // window stays open.
  bool MayClose();
  // The window's event loop saw the handle given to EditorView::WatchSavegame: the savegame
  // may have changed. The game's save (records appended) adds its rows, moves the newest-save
  // mark and keeps the loaded slot and any edits on screen; another change shows the list and
  // the loaded slot anew when nothing is edited, and otherwise keeps the edits on screen (the
  // next change is then refused until Refresh all). Our own writes show nothing.
  void SavegameMayHaveChanged();

  // ---- state ----
  // The game folder with its trailing delimiter; empty while none is chosen (the start-up
  // dialog was cancelled): then the slot commands do nothing and "Refresh all" asks again.
  const std::string& GamePath() const { return fields_.GamePath(); }
  bool HasGameFolder() const { return !fields_.GamePath().empty(); }
  std::int32_t CurrentSlot() const { return form_.CurrentSlot(); }
  std::int32_t SelectedCarNumber() const { return form_.SelectedCarNumber(); }
  const std::u16string& ApplicationTitle() const { return applicationTitle_; }
  const AppFolders& Folders() const { return setup_.Folders(); }
  // The information memo: a summary of the loaded slot in eight lines ("Money   : 1000"), empty
  // while none is loaded. No window shows it (its place lay outside the visible area); it is
  // kept for whoever reads it.
  const std::u16string& InformationMemo() const { return form_.InformationMemo(); }

 private:
  // Runs `handler`; a failure is shown in the error box and ends it there.
  void Guarded(const std::function<void()>& handler);
  void RunGuarded(const std::function<void()>& handler);
  // Following the game (savegame_following.cpp): watches the folder of the savegame listed,
  // and shows what another program did to it.
  void WatchSavegameFolder();
  void FollowChange();
  void SetStatus(const std::u16string& text);
  // services_.gameIsRunning, once the look ReadAhead made has ended.
  bool GameRunsNow();
  // Lists the slots and selects and loads slot `slotNumber`, the last slot when there are fewer
  // (slot 1 for a number below 1). True when a slot was listed.
  bool ListSlots(std::int32_t slotNumber);
  // The catalogues and the slots, as "Refresh all" and the start give them.
  bool RefreshEverything();
  // Imports the slot of exchange file `file` as the new last slot; false when the player
  // declined to import a record the game would skip.
  bool ImportFrom(const std::string& file);
  bool SlotSelected();
  void BeforeChange();

  EditorView& view_;
  EditorDialogs& dialogs_;
  EditorServices services_;
  SavegameFields fields_;
  SavegameStore store_{fields_};
  std::unique_ptr<AutoBackup> autoBackup_;
  std::u16string applicationTitle_;
  GameFolderSetup setup_{dialogs_, services_, fields_};
  SlotForm form_{view_, dialogs_, applicationTitle_, store_, [this] { BeforeChange(); }};
  std::int32_t listedSlots_ = 0;  // rows of the slot list
  std::unique_ptr<SlotListReadAhead> readAhead_;  // the first listing's read, until it is taken
  std::future<void> runningAhead_;                 // the look at the running game ReadAhead made
  std::unique_ptr<FileWatch> watch_;
  std::string watchedPath_;
  int running_ = 0;               // entry points running (a dialog's event loop may nest them)
  bool changePending_ = false;    // a change noticed while one ran
  bool toldGameRunning_ = false;  // the note on patching while the game runs, given once a run
};

}  // namespace sw2
