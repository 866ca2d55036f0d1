#pragma once
// The control ids of the main window: WM_COMMAND and WM_NOTIFY name their sender by them, and
// the window's tests find each control with GetDlgItem. Ids 1 and 2 (IDOK, IDCANCEL) are left
// to the dialog keys, which arrive as commands of those ids.
#include <cstddef>

#include "editor/command_table.h"
#include "editor/control_table.h"

namespace sw2::win32 {

enum ControlId : int {
  kSlotListId = 100,
  kMissionCheckBoxId,
  kRacePictureId,
  kBoughtCarListId,
  kBoughtCarCountId,
  kCarPictureId,
  kSavedOnFieldId,
  // The combo boxes in the order of kComboBoxes (ComboBoxId).
  kMoneyBoxId,
  kDifficultyBoxId,
  kRaceBoxId,
  kCarBoxId,
  // The upgrade fields in the order of kUpgradeFields (UpgradeFieldId).
  kArmorEditId,
  kArmorMaxEditId,
  kPowerEditId,
  kPowerMaxEditId,
  kOffenseEditId,
  kOffenseMaxEditId,
  kStatusBarId,
  kLabelId,  // every fixed label shares it
  // The up-down arrows of the upgrade edits: kArmorEditId + kUpDownOffset, and so on.
  kUpDownOffset = 50,
};

inline constexpr int ComboBoxId(EditorBox box) { return kMoneyBoxId + static_cast<int>(ComboBoxIndex(box)); }
inline constexpr int UpgradeFieldId(std::size_t index) { return kArmorEditId + static_cast<int>(index); }
static_assert(kCarBoxId == ComboBoxId(EditorBox::kCar) && kOffenseMaxEditId == UpgradeFieldId(5));

// The buttons of kButtons, by their place in that table.
inline constexpr int kFirstButtonId = 300;
inline constexpr int ButtonId(Button button) { return kFirstButtonId + static_cast<int>(button); }

// Menu entries and key commands run the command of the command table with this id.
inline constexpr int kFirstCommandId = 400;
inline constexpr int CommandId(Command command) { return kFirstCommandId + static_cast<int>(command); }

// A key that presses a button of kButtons (as a click does) sends this id.
inline constexpr int kFirstButtonKeyId = 500;
inline constexpr int ButtonKeyId(Button button) { return kFirstButtonKeyId + static_cast<int>(button); }

// What a picture panel tells the window through WM_COMMAND.
inline constexpr int kPictureDoubleClicked = 1;

}  // namespace sw2::win32
