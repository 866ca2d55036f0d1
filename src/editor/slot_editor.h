#pragma once
// The presenter of the main window: the editor's whole behaviour, with one entry point per
// player action. It owns the savegame store, the run's automatic copies, the editor's folders,
// the loaded slot and what the boxes showed when it was loaded; a window only shows what it is
// told through EditorView, asks through EditorDialogs, and calls the entry point of each user
// action.
//
// Every entry point runs guarded: a failure ends it there and shows its message in the error
// box (captioned with the application title); no exception leaves it. When the failure was a
// text that is no number, the box holding that text is pointed at once the box is closed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/command_table.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_view.h"
#include "platform/app_folders.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/game_finder.h"
#include "platform/shell_launch.h"
#include "savegame/auto_backup.h"
#include "savegame/field_access.h"
#include "savegame/savegame_store.h"
#include "savegame/slot.h"

namespace sw2 {

// What the editor needs from outside, so that each front-end and each test can stand in for it.
struct EditorServices {
  Clock clock;                   // default: local time
  std::string executablePath;    // its version goes into the title; default: this process's executable
  // A config.ini here makes the editor portable: its files stay in this folder; otherwise they
  // go to the system's places (app_folders.h). Default: the executable's folder.
  std::string executableFolder;
  // Where the editor's files go; default: this process's environment.
  EnvironmentLookup environment;
  // How far the default game search may go.
  GameSearchLimits gameSearch;
  // The game installs found on this machine; default: the system's search (game_finder.h) in
  // `environment`, within `gameSearch`.
  std::function<std::vector<GameInstall>()> findGameInstalls;
  // Starts one program; gives a result after the shell's convention (above 32: started).
  // Default: StartProgram (shell_launch.h).
  std::function<int(const ProgramStart& start)> startProgram;
  // Starts the game in `gameFolder` (ending in a delimiter); raises the error to show when it
  // could not be started. Default: the system's way for that folder (game_launch_plan.h) in
  // `environment`, started through `startProgram`.
  std::function<void(const std::string& gameFolder)> startGame;
};

class SlotEditor {
 public:
  // `view` and `dialogs` must outlive the editor. Nothing is shown until Create().
  SlotEditor(EditorView& view, EditorDialogs& dialogs, EditorServices services = {});
  ~SlotEditor();
  SlotEditor(const SlotEditor&) = delete;
  SlotEditor& operator=(const SlotEditor&) = delete;

  // ---- entry points, one per player action ----
  // The window was created: the title, the first status, the editor's folders, the run folder.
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
  // window may close, hides it, removes the run folder and shows the exit splash. False: the
  // window stays open.
  bool MayClose();

  // ---- operations below the entry points (they raise; tests call them directly) ----
  bool RefreshCombo(const std::u16string& TypeIn);
  // Lists the slots and selects and loads slot 1.
  bool RefreshSlots();
  // Lists the slots and selects and loads slot `slotNumber`, the last slot when there are fewer
  // (slot 1 for a number below 1).
  bool RefreshSlotsSelecting(std::int32_t slotNumber);
  void LoadSlot(std::int32_t aSlotIndex);
  void ExportSlotTo(std::int32_t SlotToExport, const std::string& TargetFile);
  bool ImportSlotFrom(const std::string& GetFromFile);
  std::string GetSavegamePath();
  std::u16string GetCarLabel(std::int32_t aCarIndex) const;
  std::u16string GetCarLabel(const std::u16string& aCarIndex) const;
  const std::vector<std::u16string>& CarItems() const { return carItems_; }

  // ---- state ----
  // The game folder with its trailing delimiter; empty while none is chosen (the start-up
  // dialog was cancelled): then the slot commands do nothing and "Refresh all" asks again.
  const std::string& GamePath() const { return fields_.GamePath(); }
  bool HasGameFolder() const { return !fields_.GamePath().empty(); }
  const std::string& TempDir() const { return tempDir_; }
  std::int32_t CurrentSlot() const { return currentSlot_; }
  std::int32_t SelectedCarNumber() const { return selectedCarNumber_; }
  const std::u16string& ApplicationTitle() const { return applicationTitle_; }
  const AppFolders& Folders() const { return folders_; }
  // The information memo: a summary of the loaded slot in eight lines ("Money   : 1000"), empty
  // while none is loaded. No window shows it (its place lay outside the visible area); it is
  // kept for whoever reads it.
  const std::u16string& InformationMemo() const { return informationMemo_; }

  // Runs `handler`; a failure is shown in the error box and ends it there.
  void Guarded(const std::function<void()>& handler);

 private:
  // A bought-car entry; one listed from the slot keeps the car number it was loaded with, so an
  // entry the catalogue does not know ("Unknown car <..>") is written back unchanged.
  struct BoughtCar {
    std::u16string text;
    std::optional<std::int32_t> loadedNumber;
  };

  // What the boxes say, converted the editor's way; a box that is empty where a choice is
  // expected (car, race, difficulty) has no value and leaves the slot's own.
  struct ControlValues {
    std::optional<std::int32_t> difficulty;
    std::int32_t money = 0;
    std::optional<std::int32_t> car;
    std::vector<std::int32_t> boughtCars;
    std::optional<std::int32_t> race;
    bool mission = false;
    std::int32_t levels[6] = {};  // in kAllLevels order
  };

  void SetStatus(const std::u16string& text);
  void CheckSelectedCar();
  void CheckSelectedRace();
  void ShowLoadedSlot(const Slot& slot);
  void ShowNoSlot();
  bool RefusedValues(const ControlValues& values);
  void ListBoughtCars(const Slot& slot);
  void UpdateBoughtCarsCount();
  std::string ExchangeFolder() const;
  void BeforeChange();
  bool SlotSelected();
  std::u16string LocateGame();
  bool ChooseGameFolder();
  void TakeGameFolder(const std::string& folder);
  bool RefreshEverything();
  // Gives the car ("cars") or race ("races") box its list; a box that holds that list already
  // is given it again only when `evenIfHeld`. True: the list was shown (the box kept its text
  // and has no item selected).
  bool ShowCatalogueList(const std::u16string& TypeIn, bool evenIfHeld);
  std::int32_t ConvertedFrom(const std::function<std::int32_t()>& convert, EditorBox box, int row = -1);
  ControlValues ReadControls();
  std::optional<ControlValues> ReadControlsQuietly();
  static Slot WithControls(Slot slot, const ControlValues& values);
  bool PatchCurrentSlot();
  bool HasUnpatchedChanges();
  bool SettleUnpatchedChanges();
  void ChangeLoadedOrOtherSlot(std::int32_t slotNumber, const Slot& expected, const std::function<Slot(Slot)>& edit);

  EditorView& view_;
  EditorDialogs& dialogs_;
  EditorServices services_;
  SavegameFields fields_;
  SavegameStore store_{fields_};
  std::unique_ptr<AutoBackup> autoBackup_;
  AppFolders folders_;  // decided once, at creation
  std::string tempDir_;
  bool tempDirMade_ = false;  // by this run: only then does closing remove it
  std::u16string applicationTitle_;
  std::int32_t currentSlot_ = 0;
  std::int32_t selectedCarNumber_ = 0;
  std::int32_t listedSlots_ = 0;  // rows of the slot list
  std::vector<std::u16string> carItems_;
  std::vector<std::u16string> raceItems_;
  std::vector<BoughtCar> boughtCars_;
  std::u16string informationMemo_;
  // The record of slot CurrentSlot as it was loaded (or last written by the editor).
  std::optional<Slot> loadedSlot_;
  // What the boxes said right after the slot was loaded or patched; compared through
  // WithControls(*loadedSlot_, ...), so that a write of another field of the slot (race
  // progress) does not look like an edit.
  std::optional<ControlValues> shownControls_;
  // The box a conversion error is about, pointed at once the error box is closed.
  std::optional<std::pair<EditorBox, int>> pointAfterError_;
};

}  // namespace sw2
