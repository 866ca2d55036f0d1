#pragma once
// The main window's layout at 96 dpi, in client pixels: every position and size in one place.
#include <QRect>

namespace sw2::layout {

inline constexpr int kClientWidth = 579;
inline constexpr int kClientHeight = 439;
inline constexpr int kFontPixels = 10;         // Verdana 10 px, the window's font
inline constexpr int kSpinFontPixels = 11;     // the upgrade spin edits
inline constexpr int kMemoFontPixels = 11;     // Courier New, the information memo
inline constexpr int kStatusPanel0Width = 150;
inline constexpr int kStatusPanel1Width = 1000;  // wider than the window: cut at its edge

// Labels fit their text; only their top-left corner is given.
inline constexpr QPoint kLabel10{8, 8};     // "Slots"
inline constexpr QPoint kLabel7{9, 219};    // "Current race"
inline constexpr QPoint kLabel5{208, 8};    // "Bought cars : "
inline constexpr QPoint kBoughtCarsCountLabel{292, 8};
inline constexpr QPoint kLabel8{210, 219};  // "Current car"
inline constexpr QPoint kLabel9{409, 8};    // "Game saved on"
inline constexpr QPoint kLabel6{410, 49};   // "Money"
inline constexpr QPoint kLabel2{409, 96};   // "Armor"
inline constexpr QPoint kLabel3{409, 124};  // "Power"
inline constexpr QPoint kLabel4{409, 152};  // "Offense"
inline constexpr QPoint kLabel12{408, 175}; // "Difficulty"

inline constexpr QRect kSlotListBox{8, 23, 194, 187};
inline constexpr QRect kMissionEnabledCheckBox{91, 218, 112, 17};
inline constexpr QRect kRacesComboBox{8, 234, 194, 20};
inline constexpr QRect kPanel2{9, 262, 195, 152};
inline constexpr QRect kListBoxBoughtCars{208, 23, 194, 187};
inline constexpr QRect kCarComboBox{210, 234, 194, 20};
inline constexpr QRect kPanel1{210, 262, 195, 152};
inline constexpr QRect kEditDateTimeGameSaved{410, 23, 160, 20};
inline constexpr QRect kMoneyComboBox{409, 64, 161, 20};
inline constexpr QRect kArmorEdit{460, 92, 36, 22};
inline constexpr QRect kArmorMaxEdit{496, 92, 36, 22};
inline constexpr QRect kPowerEdit{459, 120, 36, 22};
inline constexpr QRect kPowerMaxEdit{495, 120, 36, 22};
inline constexpr QRect kOffenseEdit{459, 148, 36, 22};
inline constexpr QRect kOffenseMaxEdit{495, 148, 36, 22};
inline constexpr QRect kDifficultyComboBox{408, 190, 161, 20};
inline constexpr QRect kSpeedButton1{410, 234, 166, 22};
inline constexpr QRect kRefreshBtn{410, 260, 80, 50};
inline constexpr QRect kMaximizeAPOBtn{496, 260, 80, 50};
inline constexpr QRect kPatchBtn{410, 312, 80, 50};
inline constexpr QRect kStartCarmageddonBtn{496, 312, 80, 50};
inline constexpr QRect kExportCurrentSlotBtn{410, 365, 80, 50};
inline constexpr QRect kImportSlotBtn{496, 364, 80, 50};
inline constexpr QRect kStatusBar{0, 420, 579, 19};
inline constexpr QRect kDebugMemo{624, 8, 245, 217};  // right of the client area: never seen

// The preview pictures fill their panel inside its one-pixel bevel.
inline constexpr int kPreviewWidth = 193;
inline constexpr int kPreviewHeight = 150;

// The exit splash.
inline constexpr int kSplashWidth = 423;
inline constexpr int kSplashHeight = 303;
inline constexpr QPoint kSplashLabel2{40, 232};  // "SLOTWRIGHT 2", 43 px bold
inline constexpr QPoint kSplashLabel1{40, 200};  // credit line
inline constexpr QPoint kSplashLabel3{63, 221};  // line of thanks
inline constexpr int kSplashTitlePixels = 43;
inline constexpr int kExitTimerMs = 1500;

}  // namespace sw2::layout
