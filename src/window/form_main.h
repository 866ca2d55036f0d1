#pragma once
// The editor's main window. It owns every control and holds the editing logic as thin
// entry points that hand the work to the savegame and catalogue libraries. Every handler
// runs through Guarded(), so a failure ends that handler and shows its message in the
// error box; no exception crosses the event loop.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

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

class ActionButton;
class CompletingComboBox;
class Dialogs;
class PicturePanel;
class PopupListBox;
class SlotList;
class StatusPanels;
class UpgradeSpinEdit;

// Starts a program as `start` says (shell_launch.h); a result above 32 means started.
using ShellLauncher = std::function<int(const ProgramStart& start)>;

// What the window needs from outside, so that tests can stand in for each.
struct FormServices {
  Dialogs* dialogs = nullptr;  // not owned; must outlive the window
  ShellLauncher launcher;      // default: StartProgram
  Clock clock;                 // default: local time
  std::string executablePath;    // its version goes into the title; default: this process's executable
  // A config.ini here makes the editor portable: its files stay in this folder; otherwise they
  // go to the freedesktop places (app_folders.h). Default: the executable's folder.
  std::string executableFolder;
  // HOME, the XDG folders, WINEPREFIX and PATH: where the editor's files go, where the game is
  // looked for and what starts it. Default: this process's environment.
  EnvironmentLookup environment;
  GameSearchLimits gameSearch;  // how far the search for the game may go
};

class TFormMain : public QWidget {
  Q_OBJECT

 public:
  explicit TFormMain(FormServices services = {});
  ~TFormMain() override;

  // ---- operations ----
  bool RefreshCombo(const QString& TypeIn);
  bool RefreshSlots();
  bool ExportSlot(std::int32_t SlotToExport, const QString& TargetFile);
  bool ImportSlot(const QString& GetFromFile);
  void LoadSlot_ListBoughtCars(const Slot& slot);
  void LoadSlot(std::int32_t aSlotIndex);
  QString GetSavegamePath();
  int StartGame();
  QString GetCarLabel(std::int32_t aCarIndex) const;
  QString GetCarLabel(const QString& aCarIndex) const;
  // The car box's items, which the labels come from.
  std::vector<std::u16string> CarItems() const;
  void SetStatus(const QString& s);
  void CheckSelectedCar();
  void CheckSelectedRace();

  // ---- event handlers ----
  void FormCreate();
  void StartTimerTimer();
  void StartCarmageddonBtnClick();
  void CarComboBoxChange();
  void RacesComboBoxChange();
  void PatchBtnClick();
  void SlotListBoxClick();
  void MaximizeAPOBtnClick();
  void ActionRefreshAllExecute();
  void ListBoxBoughtCarsClick();
  void ActionCarsAddCurrentToOwnedExecute();
  void ActionGiveAllCarsExecute();
  void ActionResetToEagleOnlyExecute();
  void ActionSortCarsExecute();
  void ActionRemoveCurrentCarExecute();
  void ActionRenamePlayerExecute();
  void ActionExportSlotExecute();
  void ActionImportSlotExecute();
  void ActionDeleteSlotExecute();
  void ActionBackupARSFileExecute();
  // "Race progress...": the races finished and "Game completed" of the selected slot.
  void ActionRaceProgressExecute();
  // "Restore an earlier copy...": puts a copy kept beside the savegame back in its place.
  void ActionRestoreEarlierCopyExecute();

  // ---- state ----
  // The game folder with its trailing '/', as the system's bytes; empty while none is chosen
  // (the start-up dialog was cancelled): then the slot commands do nothing and "Refresh all"
  // asks for the game again.
  const std::string& GamePath() const { return fields_.GamePath(); }
  bool HasGameFolder() const { return !fields_.GamePath().empty(); }
  const std::string& TempDir() const { return tempDir_; }
  std::int32_t CurrentSlot = 0;
  std::int32_t SelectedCarNumber = 0;
  const QString& ApplicationTitle() const { return applicationTitle_; }

  // Runs `handler`; a failure is shown in the error box and ends it there. When the failure
  // was a text that is no number, the box holding that text then gets the focus with the
  // text selected, so the user sees which one to mend.
  void Guarded(const std::function<void()>& handler);

  // ---- controls ----
  QLabel* Label10 = nullptr;
  SlotList* SlotListBox = nullptr;
  QLabel* Label7 = nullptr;
  QCheckBox* MissionEnabledCheckBox = nullptr;
  CompletingComboBox* RacesComboBox = nullptr;
  PicturePanel* Panel2 = nullptr;
  QWidget* RaceImage = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* BoughtCarsCountLabel = nullptr;
  PopupListBox* ListBoxBoughtCars = nullptr;
  QLabel* Label8 = nullptr;
  CompletingComboBox* CarComboBox = nullptr;
  PicturePanel* Panel1 = nullptr;
  QWidget* CarDisplayer = nullptr;
  QLabel* Label9 = nullptr;
  QLineEdit* EditDateTimeGameSaved = nullptr;
  QLabel* Label6 = nullptr;
  CompletingComboBox* MoneyComboBox = nullptr;
  QLabel* Label2 = nullptr;
  UpgradeSpinEdit* ArmorEdit = nullptr;
  UpgradeSpinEdit* ArmorMaxEdit = nullptr;
  QLabel* Label3 = nullptr;
  UpgradeSpinEdit* PowerEdit = nullptr;
  UpgradeSpinEdit* PowerMaxEdit = nullptr;
  QLabel* Label4 = nullptr;
  UpgradeSpinEdit* OffenseEdit = nullptr;
  UpgradeSpinEdit* OffenseMaxEdit = nullptr;
  QLabel* Label12 = nullptr;
  CompletingComboBox* DifficultyComboBox = nullptr;
  ActionButton* SpeedButton1 = nullptr;
  ActionButton* RefreshBtn = nullptr;
  ActionButton* MaximizeAPOBtn = nullptr;
  ActionButton* PatchBtn = nullptr;
  ActionButton* StartCarmageddonBtn = nullptr;
  ActionButton* ExportCurrentSlotBtn = nullptr;
  ActionButton* ImportSlotBtn = nullptr;
  StatusPanels* StatusBar = nullptr;
  QPlainTextEdit* DebugMemo = nullptr;

  QMenu* SlotBoxMenu = nullptr;
  QAction* RenamePlayer1 = nullptr;
  QAction* N1 = nullptr;
  QAction* ExportMenu = nullptr;
  QAction* ImportMenu = nullptr;
  QAction* S1 = nullptr;
  QAction* DeleteMenu = nullptr;
  QAction* S2 = nullptr;
  QAction* RaceProgressMenu = nullptr;
  QAction* RestoreMenu = nullptr;
  QMenu* ListBoxBoughtCarsMenu = nullptr;
  QAction* ResettoEagleonly1 = nullptr;
  QAction* Addcurrenttoownedcars1 = nullptr;
  QAction* Removecurrentcar1 = nullptr;
  QAction* Giveallcars1 = nullptr;
  QAction* Sortcars1 = nullptr;
  QMenu* CarDisplayerPopupMenu = nullptr;
  QAction* Addcurrentcartoowned1 = nullptr;

  // The action list: named commands with a category; they stay enabled for the whole run.
  QList<QAction*> MainActionList;
  QAction* ActionCarsAddCurrentToOwned = nullptr;
  QAction* ActionGiveAllCars = nullptr;
  QAction* ActionResetToEagleOnly = nullptr;
  QAction* ActionSortCars = nullptr;
  QAction* ActionRemoveCurrentCar = nullptr;
  QAction* ActionRenamePlayer = nullptr;
  QAction* ActionDeleteSlot = nullptr;
  QAction* ActionExportSlot = nullptr;
  QAction* ActionImportSlot = nullptr;
  QAction* ActionRefreshAll = nullptr;
  QAction* ActionBackupARSFile = nullptr;
  QAction* ActionRaceProgress = nullptr;
  QAction* ActionRestoreEarlierCopy = nullptr;

  QTimer* StartTimer = nullptr;


 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateWidgets();
  void CreateActionsAndMenus();
  void ConnectWidgets();
  QAction* AddAction(const char* name, const QString& category, const QString& caption,
                     void (TFormMain::*handler)());
  void SetPicture(PicturePanel* panel, const std::string& name);
  // Shows `slot`, CurrentSlot's record as just read, in the controls; it becomes the loaded
  // slot that Patch compares with.
  void ShowLoadedSlot(const Slot& slot);
  void UpdateBoughtCarsCount();
  QString ExchangeFolder() const;
  void BeforeChange();  // keeps the run's automatic copy before the first change

  // Finds the game when no game folder is set: one install found is taken, several are
  // offered in the chooser, none (or "Other...") asks for carma2.exe. Gives the status that
  // tells where a game taken without asking was found, shown once the window is filled;
  // empty otherwise.
  QString LocateGame();
  // Asks for carma2.exe; on acceptance its folder becomes the game folder and is stored in
  // config.ini. False when the user cancels.
  bool ChooseGameFolder();
  // Makes `folder` (ending in '/') the game folder and stores it in config.ini.
  void TakeGameFolder(const std::string& folder);
  // Refills the car and race boxes, then the slot list when there is a game folder; true
  // when it lists slots.
  bool RefreshAll();
  // The value `convert` reads out of a box's text; when it is no number, `pointAtBox` runs
  // once the error box has been closed.
  std::int32_t ConvertedFrom(const std::function<std::int32_t()>& convert, std::function<void()> pointAtBox);
  // Gives `box` the focus with its whole text selected.
  static std::function<void()> FocusWithTextSelected(CompletingComboBox* box);
  // Tells the user a command needs a selected slot; true when one is selected.
  bool SlotSelected();

  // What the boxes say, converted the editor's way; a box that is empty where a choice is
  // expected (car, race, difficulty) has no value and leaves the slot's own. Raises the
  // conversion error for a text that is no number, with that box pointed at afterwards.
  struct ControlValues {
    std::optional<std::int32_t> difficulty;
    std::int32_t money = 0;
    std::optional<std::int32_t> car;
    std::vector<std::int32_t> boughtCars;
    std::optional<std::int32_t> race;
    bool mission = false;
    std::int32_t levels[6] = {};  // in kAllLevels order
  };
  ControlValues ReadControls();
  // ReadControls without the error: nothing when a text is no number.
  std::optional<ControlValues> ReadControlsQuietly();
  // `slot` with the values written over it as a patch writes them.
  static Slot WithControls(Slot slot, const ControlValues& values);
  // The patch of the loaded slot: false when it was refused with a message (nothing written).
  bool PatchCurrentSlot();

  // Edits in the boxes that were not patched: the slot a patch would write now differs from the
  // one it would have written right after the slot was loaded (or last patched). A text that is
  // no number counts as a change; a field shown by its first byte only does not.
  bool HasUnpatchedChanges();
  // Before an action that would drop such edits: asks "Slot n has changes that are not patched
  // yet." and patches on "Patch". True when the action may go on; false on "Cancel". A failed
  // patch raises its error, and the action does not go on.
  bool SettleUnpatchedChanges();

  // Replaces slot `slotNumber` of the savegame with `edit(its record)`, after the automatic
  // copy, provided the file is as the editor last read it and the record is still `expected`.
  void ChangeSlot(std::int32_t slotNumber, const Slot& expected, const std::function<Slot(Slot)>& edit);

  // Each bought-car entry listed from the slot keeps the car number it was loaded with, so
  // an entry the catalogue does not know ("Unknown car <..>") is written back unchanged.
  static constexpr int LoadedCarNumberRole = Qt::UserRole;

  FormServices services_;
  std::unique_ptr<Dialogs> ownDialogs_;
  SavegameFields fields_;
  SavegameStore store_{fields_};
  // The record of slot CurrentSlot as it was loaded (or last written by the editor).
  std::optional<Slot> loadedSlot_;
  // What the boxes said right after the slot was loaded or patched; compared through
  // WithControls(*loadedSlot_, ...), so that a write of another field of the slot (race
  // progress) does not look like an edit.
  std::optional<ControlValues> shownControls_;
  std::unique_ptr<AutoBackup> autoBackup_;
  AppFolders folders_;  // decided once, at creation
  std::string tempDir_;
  bool tempDirMade_ = false;  // by this run: only then does closing remove it
  QString applicationTitle_;
  std::function<void()> afterErrorBox_;
};

}  // namespace sw2
