#pragma once
// The main window's and the exit splash's layout at 96 dpi, in client pixels: every position,
// size and fixed text that a window needs to build the controls, in one place for every
// front-end.
#include <array>

namespace sw2::layout {

// A control's place: left, top, width, height. A label fits its text: only its top-left
// corner is given (width and height 0).
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

inline constexpr int kClientWidth = 579;
inline constexpr int kClientHeight = 439;
inline constexpr int kFontPixels = 10;         // Verdana 10 px, the window's font
inline constexpr int kSpinFontPixels = 11;     // the upgrade spin edits
inline constexpr int kStatusPanel0Width = 150;
// The second panel takes the rest of the bar; a text too long for a panel is shortened in the
// middle, so that its end (a file name, "(Steam)") stays in view, and shown whole as a tooltip.

// Labels.
inline constexpr Box kSlotsLabel{8, 8};             // "Slots"
inline constexpr Box kCurrentRaceLabel{9, 219};     // "Current race"
inline constexpr Box kBoughtCarsLabel{208, 8};      // "Bought cars : "
inline constexpr Box kBoughtCarsCountLabel{292, 8};
inline constexpr Box kCurrentCarLabel{210, 219};    // "Current car"
inline constexpr Box kSavedOnLabel{409, 8};         // "Game saved on"
inline constexpr Box kMoneyLabel{410, 49};          // "Money"
inline constexpr Box kArmorLabel{409, 96};          // "Armor"
inline constexpr Box kPowerLabel{409, 124};         // "Power"
inline constexpr Box kOffenseLabel{409, 152};       // "Offense"
inline constexpr Box kDifficultyLabel{408, 175};    // "Difficulty"

inline constexpr Box kSlotList{8, 23, 194, 187};
inline constexpr Box kMissionEnabledCheckBox{91, 218, 112, 17};
inline constexpr Box kRaceBox{8, 234, 194, 20};
inline constexpr Box kRacePicture{9, 262, 195, 152};
inline constexpr Box kBoughtCarList{208, 23, 194, 187};
inline constexpr Box kCarBox{210, 234, 194, 20};
inline constexpr Box kCarPicture{210, 262, 195, 152};
inline constexpr Box kSavedOnField{410, 23, 160, 20};
inline constexpr Box kMoneyBox{409, 64, 161, 20};
inline constexpr Box kArmorEdit{460, 92, 36, 22};
inline constexpr Box kArmorMaxEdit{496, 92, 36, 22};
inline constexpr Box kPowerEdit{459, 120, 36, 22};
inline constexpr Box kPowerMaxEdit{495, 120, 36, 22};
inline constexpr Box kOffenseEdit{459, 148, 36, 22};
inline constexpr Box kOffenseMaxEdit{495, 148, 36, 22};
inline constexpr Box kDifficultyBox{408, 190, 161, 20};
inline constexpr Box kBackupButton{410, 234, 166, 22};
inline constexpr Box kRefreshButton{410, 260, 80, 50};
inline constexpr Box kMaximizeApoButton{496, 260, 80, 50};
inline constexpr Box kPatchButton{410, 312, 80, 50};
inline constexpr Box kStartGameButton{496, 312, 80, 50};
inline constexpr Box kExportButton{410, 365, 80, 50};
inline constexpr Box kImportButton{496, 364, 80, 50};
inline constexpr Box kStatusBar{0, 420, 579, 19};

// The preview pictures fill their panel inside its one-pixel bevel.
inline constexpr int kPreviewWidth = 193;
inline constexpr int kPreviewHeight = 150;

// The controls that take the keyboard focus, by name, in the order Tab visits them: the order
// of the layout, left to right and top to bottom (controls whose tops lie within a few pixels of
// each other are one row). The buttons are named as in command_table.h's kButtons.
inline constexpr std::array<const char*, 21> kTabOrder{
    "SlotListBox",          "ListBoxBoughtCars",     "EditDateTimeGameSaved", "MoneyComboBox",
    "ArmorEdit",            "ArmorMaxEdit",          "PowerEdit",             "PowerMaxEdit",
    "OffenseEdit",          "OffenseMaxEdit",        "DifficultyComboBox",    "MissionEnabledCheckBox",
    "RacesComboBox",        "CarComboBox",           "BackupButton",          "RefreshBtn",
    "MaximizeAPOBtn",       "PatchBtn",              "StartCarmageddonBtn",   "ExportCurrentSlotBtn",
    "ImportSlotBtn"};

// Fixed items and the texts the boxes show before a slot is loaded (their own names).
inline constexpr std::array<const char16_t*, 3> kMoneyItems{u"65536", u"16777216", u"2130706432"};
inline constexpr std::array<const char16_t*, 3> kDifficultyItems{u"0 - Easy", u"1 - Normal", u"2 - Hard"};
inline constexpr int kMoneyMaxTypedLength = 10;
inline constexpr int kDifficultyMaxTypedLength = 10;
inline constexpr int kInitialUpgradeLevel = 30;
inline constexpr const char16_t* kMissingImageCaption = u"Missing image";

// The exit splash.
inline constexpr int kSplashWidth = 423;
inline constexpr int kSplashHeight = 303;
inline constexpr Box kSplashTitle{40, 232};   // "SLOTWRIGHT 2", 43 px bold
inline constexpr Box kSplashCredit{40, 200};  // credit line
inline constexpr Box kSplashThanks{63, 221};  // line of thanks
inline constexpr int kSplashTitlePixels = 43;
inline constexpr int kExitTimerMs = 1500;
inline constexpr const char16_t* kSplashTitleText = u"SLOTWRIGHT 2";
inline constexpr const char16_t* kSplashCreditText = u"Made by the Slotwright 2 developers, for the players";
inline constexpr const char16_t* kSplashThanksText = u"Thanks for keeping the carnage going!";

}  // namespace sw2::layout
