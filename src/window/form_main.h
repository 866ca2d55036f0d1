#pragma once
// The editor's main window on Qt: it builds the widgets at their 96-dpi places, wires each user
// action to the editor (editor/slot_editor.h), and shows and reads what the editor says through
// EditorView. The behaviour lives in the editor; nothing else happens here.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/control_table.h"
#include "editor/editor_view.h"
#include "editor/slot_editor.h"
#include "pictures/preview_cache.h"
#include "platform/shell_launch.h"

namespace sw2 {

class ActionButton;
class CompletingComboBox;
class PicturePanel;
class PopupListBox;
class QtEditorDialogs;
class SlotList;
class StatusPanels;
class UpgradeSpinEdit;

// Starts a program as `start` says (shell_launch.h); a result above 32 means started.
using ShellLauncher = std::function<int(const ProgramStart& start)>;

// What the window needs from outside, so that tests can stand in for each.
struct FormServices {
  // Every modal interaction; not owned, must outlive the window. None: the Qt dialogs
  // (qt_editor_dialogs.h).
  EditorDialogs* dialogs = nullptr;
  // The clock, the executable's path and folder, the environment (HOME, the XDG folders,
  // WINEPREFIX and PATH), the game search and the program start, each with its default
  // (slot_editor.h).
  EditorServices editor;
};

class TFormMain : public QWidget, public EditorView {
  Q_OBJECT

 public:
  explicit TFormMain(FormServices services = {});
  ~TFormMain() override;

  SlotEditor& editor() { return *editor_; }

  // ---- what the editor holds, for the window's tests ----
  std::int32_t CurrentSlot() const { return editor_->CurrentSlot(); }
  std::int32_t SelectedCarNumber() const { return editor_->SelectedCarNumber(); }
  const std::string& GamePath() const { return editor_->GamePath(); }
  bool HasGameFolder() const { return editor_->HasGameFolder(); }
  QString ApplicationTitle() const { return QString::fromStdU16String(editor_->ApplicationTitle()); }

  // ---- controls ----
  // The upgrade spin edit of `level`.
  UpgradeSpinEdit* UpgradeField(Level level) const { return upgradeFields_[UpgradeFieldIndex(level)]; }
  SlotList* SlotListBox = nullptr;
  QCheckBox* MissionEnabledCheckBox = nullptr;
  CompletingComboBox* RacesComboBox = nullptr;
  PicturePanel* RacePicture = nullptr;
  QWidget* RaceImage = nullptr;
  QLabel* BoughtCarsCountLabel = nullptr;
  PopupListBox* ListBoxBoughtCars = nullptr;
  CompletingComboBox* CarComboBox = nullptr;
  PicturePanel* CarPicture = nullptr;
  QWidget* CarDisplayer = nullptr;
  QLineEdit* EditDateTimeGameSaved = nullptr;
  CompletingComboBox* MoneyComboBox = nullptr;
  CompletingComboBox* DifficultyComboBox = nullptr;
  ActionButton* BackupButton = nullptr;
  ActionButton* RefreshBtn = nullptr;
  ActionButton* MaximizeAPOBtn = nullptr;
  ActionButton* PatchBtn = nullptr;
  ActionButton* StartCarmageddonBtn = nullptr;
  ActionButton* ExportCurrentSlotBtn = nullptr;
  ActionButton* ImportSlotBtn = nullptr;
  StatusPanels* StatusBar = nullptr;

  QMenu* SlotBoxMenu = nullptr;
  QAction* RenamePlayerMenu = nullptr;
  QAction* SlotMenuSeparatorAfterRename = nullptr;
  QAction* ExportMenu = nullptr;
  QAction* ImportMenu = nullptr;
  QAction* SlotMenuSeparatorAfterImport = nullptr;
  QAction* DeleteMenu = nullptr;
  QAction* SlotMenuSeparatorAfterDelete = nullptr;
  QAction* RaceProgressMenu = nullptr;
  QAction* RestoreMenu = nullptr;
  QMenu* ListBoxBoughtCarsMenu = nullptr;
  QAction* ResetToEagleOnlyMenu = nullptr;
  QAction* AddCurrentCarToOwnedMenu = nullptr;
  QAction* RemoveCurrentCarMenu = nullptr;
  QAction* GiveAllCarsMenu = nullptr;
  QAction* SortCarsMenu = nullptr;
  QMenu* CarDisplayerPopupMenu = nullptr;
  QAction* CarPictureAddCurrentCarMenu = nullptr;

  // The action list: one action per command of the command table; they stay enabled for the
  // whole run.
  QList<QAction*> MainActionList;
  // The action of `command`, named as the command table names it.
  QAction* Action(Command command) const { return actions_.at(command); }

  QTimer* StartTimer = nullptr;

  // ---- EditorView ----
  void ShowTitle(const std::u16string& title) override;
  void ShowWindow() override;
  void HideWindow() override;
  void ShowStatus(const std::u16string& text) override;
  void ShowSavegamePath(const std::u16string& text) override;
  void EnableMenuEntry(Command command, bool enabled) override;
  void ShowSlotRows(SlotRows rows) override;
  void SelectSlotRow(int row) override;
  int SelectedSlotRow() const override;
  void ShowCarItems(const std::vector<std::u16string>& items) override;
  void SelectCarItem(int index) override;
  int SelectedCarItem() const override;
  std::u16string CarText() const override;
  void ShowRaceItems(const std::vector<std::u16string>& items) override;
  void SelectRaceItem(int index) override;
  int SelectedRaceItem() const override;
  std::u16string RaceText() const override;
  void ShowCarPicture(const std::optional<std::string>& name) override;
  void ShowRacePicture(const std::string& name) override;
  void ShowMissionTicked(bool ticked) override;
  bool MissionTicked() const override;
  void ShowMoneyText(const std::u16string& text) override;
  std::u16string MoneyText() const override;
  void SelectDifficultyItem(int index) override;
  std::u16string DifficultyText() const override;
  void ShowSavedOn(const std::u16string& text) override;
  void ShowUpgradeLevel(Level level, int value) override;
  int UpgradeLevel(Level level) const override;
  void ShowNoUpgradeLevel(Level level) override;
  void ShowBoughtCars(const std::vector<std::u16string>& entries) override;
  void AppendBoughtCar(const std::u16string& entry) override;
  void RemoveBoughtCar(int row) override;
  int SelectedBoughtCar() const override;
  void ShowBoughtCarCount(const std::u16string& text) override;
  void FocusBox(EditorBox box) override;
  void PointAtBox(EditorBox box, int row) override;
  void WatchSavegame(std::intptr_t handle) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateWidgets();
  void CreateActionsAndMenus();
  void CreateKeys();
  ActionButton* ButtonOf(Button button) const { return buttons_[static_cast<std::size_t>(button)]; }
  // Not for the bought-car list, which is no combo box.
  CompletingComboBox* ComboBox(EditorBox box) const { return comboBoxes_[ComboBoxIndex(box)]; }
  void ConnectWidgets();
  void SetPicture(PicturePanel* panel, const std::string& name);

  FormServices services_;
  std::unique_ptr<QtEditorDialogs> ownDialogs_;
  std::unique_ptr<SlotEditor> editor_;
  std::map<Command, QAction*> actions_;
  std::array<CompletingComboBox*, kComboBoxes.size()> comboBoxes_{};  // in kComboBoxes order
  std::array<UpgradeSpinEdit*, kUpgradeFields.size()> upgradeFields_{};  // in kUpgradeFields order
  std::array<ActionButton*, kButtons.size()> buttons_{};  // in kButtons order
  // The popup menu entries of each command, which the editor may disable on their own.
  std::multimap<Command, QAction*> menuEntries_;
  // Waits for the editor's watch on the savegame's folder (WatchSavegame).
  QSocketNotifier* savegameWatch_ = nullptr;
  // The car and race pictures shown lately, decoded.
  PreviewCache previews_;
};

}  // namespace sw2
