#pragma once
// The editor's main window on Windows: real Win32 controls at the 96-dpi layout boxes
// (editor/main_window_layout.h) scaled to the monitor's DPI, in the system's message font and
// the themed common controls. It wires each user action to the editor (editor/slot_editor.h)
// and shows and reads what the editor says through EditorView; the behaviour lives in the
// editor, the dialogs in the EditorDialogs it is given.
//
// Keys: Tab visits the controls in the reading order of the layout (rows top to bottom, each
// left to right), buttons included; Ctrl+S patches; F5 is "Refresh all"; Shift+F10 and the
// menu key open the focused list's menu; Delete in the slot list deletes the slot (after the
// editor's question).
#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/editor_dialogs.h"
#include "editor/control_table.h"
#include "editor/editor_view.h"
#include "editor/slot_editor.h"
#include "platform/shell_launch.h"
#include "window_win32/completing_combo_box.h"
#include "window_win32/dpi_layout.h"
#include "window_win32/picture_panel.h"
#include "window_win32/slot_list.h"
#include "window_win32/status_panels.h"
#include "window_win32/upgrade_spin_edit.h"

namespace sw2::win32 {

// Starts a program as `start` says (shell_launch.h); a result above 32 means started.
using ShellLauncher = std::function<int(const ProgramStart& start)>;

// What the window needs from outside, so that tests can stand in for each.
struct WindowServices {
  // Makes the dialogs, owned by the main window given. Required.
  std::function<std::unique_ptr<EditorDialogs>(HWND owner)> makeDialogs;
  // The clock, the executable's path and folder, the environment, the game search and the
  // program start, each with its default (slot_editor.h).
  EditorServices editor;
  // Whether closing the window ends the message loop (PostQuitMessage).
  bool quitOnClose = true;
};

class MainWindow final : public EditorView {
 public:
  // Creates the window, hidden, with every control, and the editor on it (SlotEditor::Create).
  explicit MainWindow(WindowServices services);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND Handle() const { return window_; }
  SlotEditor& Editor() { return *editor_; }
  UINT Dpi() const { return dpi_; }

  // Shows the window centred on its monitor and, once the message loop is idle, starts the
  // editor (the game folder, then "Refresh all").
  void Show();
  // The window's keys for `message`, before it is dispatched: the keys that open the focused
  // list's menu, the key commands, then Tab and the other dialog keys. True when the message
  // was used up.
  bool TranslateKeys(MSG& message);
  // One turn of the message loop: waits up to `timeout` milliseconds for a message or for the
  // editor's watch on the savegame's folder, then either tells the editor that the savegame
  // may have changed or dispatches the messages waiting (through TranslateKeys). False once
  // WM_QUIT came; `exitCode` then holds its code.
  bool RunOneTurn(DWORD timeout, int& exitCode);

  // ---- controls, for the window's tests ----
  const PicturePanel& CarPicture() const { return carPicture_; }
  const PicturePanel& RacePicture() const { return racePicture_; }
  const StatusPanels& StatusBar() const { return statusBar_; }
  const SlotList& Slots() const { return slotList_; }
  HMENU SlotMenu() const { return slotMenu_; }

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
  void ShowNoUpgradeLevel(Level level) override;
  int UpgradeLevel(Level level) const override;
  void ShowBoughtCars(const std::vector<std::u16string>& entries) override;
  void AppendBoughtCar(const std::u16string& entry) override;
  void RemoveBoughtCar(int row) override;
  int SelectedBoughtCar() const override;
  void ShowBoughtCarCount(const std::u16string& text) override;
  void FocusBox(EditorBox box) override;
  void PointAtBox(EditorBox box, int row) override;
  void WatchSavegame(std::intptr_t handle) override;

 private:
  // A control and its 96-dpi box; a label (a box of width 0) fits its text.
  struct Placed {
    HWND control;
    layout::Box box;
  };

  // A fixed window: a caption with the system menu and its close button, no resizing.
  static constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  static constexpr DWORD kWindowExtendedStyle = WS_EX_CONTROLPARENT;
  // At 96 dpi: how far below a combo box its list reaches, the slot tooltips' width, the
  // upgrade fields' arrows.
  static constexpr int kDropDownHeight = 200;
  static constexpr int kSlotTooltipWidth = 400;
  static constexpr int kSpinArrowsWidth = 11;

  // The control that had the keyboard focus when the window was last deactivated.
  HWND focusBeforeDeactivation_ = nullptr;

  // ---- the window and its messages (main_window.cpp) ----
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // ---- making the controls (main_window_controls.cpp) ----
  // Makes the controls at their places for the window's DPI; the focusable ones in the order
  // Tab visits them.
  void CreateControls();
  // Makes the focusable control named `name` in the control or command table.
  void MakeFocusable(std::string_view name);
  void CreateMenusAndKeys();
  SIZE LabelSize(const std::wstring& text) const;
  HWND MakeControl(const wchar_t* className, const std::wstring& text, DWORD style, DWORD extendedStyle, int id,
                   const layout::Box& box);
  // A control's tooltip, shown once the tooltips are made (after the start).
  void AddTooltip(HWND control, const wchar_t* text);
  void CreateTooltips();
  void AddTool(HWND control, const wchar_t* text);

  // ---- the DPI (main_window_dpi.cpp) ----
  void MakeFonts(UINT dpi);
  // Sizes the window for `dpi`, and every control when `placeControls` (else only those made
  // without a place); `suggested` is where Windows proposes the window after a DPI change (none:
  // centred on its monitor).
  void ApplyDpi(UINT dpi, const RECT* suggested, bool placeControls);
  void FitLabel(HWND label, const layout::Box& box);

  // ---- the user's input (main_window_input.cpp) ----
  void OnCommand(int id, WORD notification);
  LRESULT OnNotify(const NMHDR& header);
  void OpenMenu(HWND control, LPARAM where);

  UpgradeSpinEdit& UpgradeField(Level level) { return upgradeFields_[UpgradeFieldIndex(level)]; }
  const UpgradeSpinEdit& UpgradeField(Level level) const { return upgradeFields_[UpgradeFieldIndex(level)]; }
  // Not for the bought-car list, which is no combo box.
  CompletingComboBox& ComboBox(EditorBox box) { return comboBoxes_[ComboBoxIndex(box)]; }
  const CompletingComboBox& ComboBox(EditorBox box) const { return comboBoxes_[ComboBoxIndex(box)]; }

  WindowServices services_;
  HWND window_ = nullptr;
  UINT dpi_ = kLayoutDpi;
  OwnedFont font_;
  OwnedFont boldFont_;
  HWND tooltips_ = nullptr;
  std::vector<std::pair<HWND, const wchar_t*>> tooltipTools_;
  HACCEL keys_ = nullptr;
  WORD heldMenuKey_ = 0;  // a key that opened a list's menu, until it is released

  SlotList slotList_;
  HWND missionCheckBox_ = nullptr;
  PicturePanel racePicture_;
  HWND boughtCarList_ = nullptr;
  HWND boughtCarCount_ = nullptr;
  PicturePanel carPicture_;
  HWND savedOnField_ = nullptr;
  std::array<CompletingComboBox, kComboBoxes.size()> comboBoxes_;    // in kComboBoxes order
  std::array<UpgradeSpinEdit, kUpgradeFields.size()> upgradeFields_;  // in kUpgradeFields order
  std::vector<std::pair<Button, HWND>> buttons_;
  StatusPanels statusBar_;
  std::vector<Placed> placed_;  // every control placed by its box, labels included

  HMENU slotMenu_ = nullptr;
  HMENU boughtCarMenu_ = nullptr;
  HMENU carPictureMenu_ = nullptr;
  int hoveredSlotRow_ = -1;  // the row whose tooltip shows

  std::unique_ptr<EditorDialogs> dialogs_;
  std::unique_ptr<SlotEditor> editor_;
  HANDLE savegameWatch_ = nullptr;  // the editor's watch on the savegame's folder, if any
};

}  // namespace sw2::win32
