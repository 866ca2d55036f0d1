#pragma once
// What the editor shows and reads in its main window: the interface a window implements with
// its own controls, and tests with plain members. Texts are UTF-16. Nothing shown through it
// raises a change event back into the editor: only the user's own changes reach SlotEditor.
#include <optional>
#include <string>
#include <vector>

#include "editor/command_table.h"
#include "editor/slot_rows.h"
#include "savegame/slot.h"

namespace sw2 {

// The boxes the editor reads numbers out of, and points at when one is no number.
enum class EditorBox { kMoney, kCar, kRace, kDifficulty, kBoughtCars };

class EditorView {
 public:
  virtual ~EditorView() = default;

  // ---- the window ----
  virtual void ShowTitle(const std::u16string& title) = 0;
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  // The status bar's first panel (state and progress) and second panel (the savegame path).
  virtual void ShowStatus(const std::u16string& text) = 0;
  virtual void ShowSavegamePath(const std::u16string& text) = 0;
  // A popup menu entry of `command`; the command itself and its buttons stay enabled.
  virtual void EnableMenuEntry(Command command, bool enabled) = 0;

  // ---- the slot list ----
  // Replaces the rows; nothing is selected afterwards.
  virtual void ShowSlotRows(SlotRows rows) = 0;
  // Selects row `row` (0-based), or none for -1.
  virtual void SelectSlotRow(int row) = 0;
  virtual int SelectedSlotRow() const = 0;

  // ---- the car and race boxes ----
  // Replaces the items; the box keeps its text and no item is selected.
  virtual void ShowCarItems(const std::vector<std::u16string>& items) = 0;
  // Selects item `index` and shows its text; outside the list: no item and an empty text.
  virtual void SelectCarItem(int index) = 0;
  virtual int SelectedCarItem() const = 0;
  virtual std::u16string CarText() const = 0;
  virtual void ShowRaceItems(const std::vector<std::u16string>& items) = 0;
  virtual void SelectRaceItem(int index) = 0;
  virtual int SelectedRaceItem() const = 0;
  virtual std::u16string RaceText() const = 0;
  // The preview pictures by resource name; no name shows the caption "Missing image".
  virtual void ShowCarPicture(const std::optional<std::string>& name) = 0;
  virtual void ShowRacePicture(const std::string& name) = 0;
  virtual void ShowMissionTicked(bool ticked) = 0;
  virtual bool MissionTicked() const = 0;

  // ---- the fields of the slot ----
  virtual void ShowMoneyText(const std::u16string& text) = 0;
  virtual std::u16string MoneyText() const = 0;
  // Selects a difficulty item as SelectCarItem does.
  virtual void SelectDifficultyItem(int index) = 0;
  virtual std::u16string DifficultyText() const = 0;
  virtual void ShowSavedOn(const std::u16string& text) = 0;
  // The six upgrade spin edits; a text that is no number reads as 0.
  virtual void ShowUpgradeLevel(Level level, int value) = 0;
  virtual int UpgradeLevel(Level level) const = 0;
  // Empties an upgrade spin edit: no number shows (it reads as 0), as while no slot can be loaded.
  virtual void ShowNoUpgradeLevel(Level level) = 0;

  // ---- the bought-car list ----
  // Replaces the entries; none is selected afterwards.
  virtual void ShowBoughtCars(const std::vector<std::u16string>& entries) = 0;
  virtual void AppendBoughtCar(const std::u16string& entry) = 0;
  // Removes entry `row`; none is selected afterwards.
  virtual void RemoveBoughtCar(int row) = 0;
  virtual int SelectedBoughtCar() const = 0;
  virtual void ShowBoughtCarCount(const std::u16string& text) = 0;

  // ---- focus ----
  // Gives `box` the keyboard focus.
  virtual void FocusBox(EditorBox box) = 0;
  // Gives `box` the focus with its whole text selected (for the bought-car list: with entry
  // `row` selected), so the user sees which text to mend.
  virtual void PointAtBox(EditorBox box, int row) = 0;

  // ---- following the game ----
  // From now on, wait for `handle` in the window's event loop (Linux: a file descriptor that
  // becomes readable; Windows: a HANDLE that becomes signalled) and call
  // SlotEditor::SavegameMayHaveChanged() when it does. -1: nothing to wait for. Replaces the
  // handle given before, which is no longer valid.
  virtual void WatchSavegame(std::intptr_t handle) = 0;
};

}  // namespace sw2
