#pragma once
// The controls of the main window that show or edit a slot: their names, places at 96 dpi
// (main_window_layout.h), captions and tooltips. Every front-end builds its controls from these
// tables and finds a control by its entry; the buttons are in command_table.h's kButtons.
#include <array>
#include <cstddef>

#include "editor/editor_view.h"
#include "editor/main_window_layout.h"
#include "savegame/slot.h"

namespace sw2 {

// A fixed label: its caption at its top-left corner, fitted to the text.
struct LabelEntry {
  const char* name;
  layout::Box box;
  const char16_t* caption;
};

inline constexpr std::array<LabelEntry, 11> kLabels{{
    {"SlotsLabel", layout::kSlotsLabel, u"Slots"},
    {"CurrentRaceLabel", layout::kCurrentRaceLabel, u"Current race"},
    {"BoughtCarsLabel", layout::kBoughtCarsLabel, u"Bought cars : "},
    {"BoughtCarsCountLabel", layout::kBoughtCarsCountLabel, u"0"},  // the count, set by the editor
    {"CurrentCarLabel", layout::kCurrentCarLabel, u"Current car"},
    {"SavedOnLabel", layout::kSavedOnLabel, u"Game saved on"},
    {"MoneyLabel", layout::kMoneyLabel, u"Money"},
    {"ArmorLabel", layout::kArmorLabel, u"Armor"},
    {"PowerLabel", layout::kPowerLabel, u"Power"},
    {"OffenseLabel", layout::kOffenseLabel, u"Offense"},
    {"DifficultyLabel", layout::kDifficultyLabel, u"Difficulty"},
}};

// The upgrade spin edits (their rules: upgrade_field.h), in the order of the layout and of Tab:
// each level beside its maximum.
struct UpgradeFieldEntry {
  Level level;
  const char* name;
  layout::Box box;
  const char16_t* tooltip;
};

inline constexpr std::array<UpgradeFieldEntry, 6> kUpgradeFields{{
    {Level::kArmor, "ArmorEdit", layout::kArmorEdit, u"Armor"},
    {Level::kArmorMax, "ArmorMaxEdit", layout::kArmorMaxEdit, u"Max Armor"},
    {Level::kPower, "PowerEdit", layout::kPowerEdit, u"Power"},
    {Level::kPowerMax, "PowerMaxEdit", layout::kPowerMaxEdit, u"Max Power"},
    {Level::kOffense, "OffenseEdit", layout::kOffenseEdit, u"Offense"},
    {Level::kOffenseMax, "OffenseMaxEdit", layout::kOffenseMaxEdit, u"Max Offense"},
}};

// The position of `level` in kUpgradeFields.
constexpr std::size_t UpgradeFieldIndex(Level level) {
  for (std::size_t i = 0; i < kUpgradeFields.size(); ++i)
    if (kUpgradeFields[i].level == level) return i;
  return 0;
}

// The editable drop-down boxes (their completion: typed_completion.h). Before a slot is loaded
// each is empty (a control's name is never shown to the player); the money and difficulty boxes hold fixed items, the car and race
// boxes the catalogues the editor gives them.
struct ComboBoxEntry {
  EditorBox box;
  const char* name;
  layout::Box place;
  const char16_t* tooltip;
  std::array<const char16_t*, 3> fixedItems;  // null where there are fewer
  int maxTypedLength;                          // negative: no limit
};

inline constexpr std::array<ComboBoxEntry, 4> kComboBoxes{{
    {EditorBox::kMoney, "MoneyComboBox", layout::kMoneyBox, u"Money", layout::kMoneyItems,
     layout::kMoneyMaxTypedLength},
    {EditorBox::kDifficulty, "DifficultyComboBox", layout::kDifficultyBox, u"Difficulty", layout::kDifficultyItems,
     layout::kDifficultyMaxTypedLength},
    {EditorBox::kRace, "RacesComboBox", layout::kRaceBox, u"Race", {}, -1},
    {EditorBox::kCar, "CarComboBox", layout::kCarBox, u"Car", {}, -1},
}};

// The position of `box` in kComboBoxes (the bought-car list is no combo box: 0).
constexpr std::size_t ComboBoxIndex(EditorBox box) {
  for (std::size_t i = 0; i < kComboBoxes.size(); ++i)
    if (kComboBoxes[i].box == box) return i;
  return 0;
}

// The other controls, one each.
struct ControlEntry {
  const char* name;
  layout::Box box;
  const char16_t* text;     // what it shows before a slot is loaded; empty: nothing
  const char16_t* tooltip;  // empty: none
};

inline constexpr ControlEntry kSlotListControl{"SlotListBox", layout::kSlotList, u"", u"Slots"};
inline constexpr ControlEntry kMissionCheckBoxControl{"MissionEnabledCheckBox", layout::kMissionEnabledCheckBox,
                                                      u"Mission enabled", u""};
inline constexpr ControlEntry kRacePictureControl{"RaceImage", layout::kRacePicture, layout::kMissingImageCaption,
                                                  u"Race preview"};
inline constexpr ControlEntry kBoughtCarListControl{"ListBoxBoughtCars", layout::kBoughtCarList, u"", u""};
inline constexpr ControlEntry kCarPictureControl{"CarDisplayer", layout::kCarPicture, layout::kMissingImageCaption,
                                                 u"Car preview"};
inline constexpr ControlEntry kSavedOnFieldControl{"EditDateTimeGameSaved", layout::kSavedOnField, u"", u""};
inline constexpr ControlEntry kStatusBarControl{"StatusBar", layout::kStatusBar, u"", u""};

// What a screen reader calls each control that shows or edits a slot: the caption of the label
// that names it on screen (`label`, which a window makes just before the control and ties to
// it), or a name of its own where no label names it (a maximum beside its level, a picture).
struct AccessibleNameEntry {
  const char* control;
  const char* label;  // null: no label names it
  const char16_t* name;
};

inline constexpr std::array<AccessibleNameEntry, 16> kAccessibleNames{{
    {"SlotListBox", "SlotsLabel", u"Slots"},
    {"RacesComboBox", "CurrentRaceLabel", u"Current race"},
    {"MissionEnabledCheckBox", nullptr, u"Mission enabled"},
    {"RaceImage", nullptr, u"Race picture"},
    {"ListBoxBoughtCars", "BoughtCarsLabel", u"Bought cars"},
    {"CarComboBox", "CurrentCarLabel", u"Current car"},
    {"CarDisplayer", nullptr, u"Car picture"},
    {"EditDateTimeGameSaved", "SavedOnLabel", u"Game saved on"},
    {"MoneyComboBox", "MoneyLabel", u"Money"},
    {"ArmorEdit", "ArmorLabel", u"Armor"},
    {"ArmorMaxEdit", nullptr, u"Armor maximum"},
    {"PowerEdit", "PowerLabel", u"Power"},
    {"PowerMaxEdit", nullptr, u"Power maximum"},
    {"OffenseEdit", "OffenseLabel", u"Offense"},
    {"OffenseMaxEdit", nullptr, u"Offense maximum"},
    {"DifficultyComboBox", "DifficultyLabel", u"Difficulty"},
}};

}  // namespace sw2
