#pragma once
// The race progress dialog over a RaceProgressForm: the slot's heading, the races in their ten
// groups as ticks (each group with the note on what its mission unlocks), "Game completed"
// with its tooltip, the two shortcuts, OK (the default) and Cancel. Each tick the user changes
// goes to the form at once; after a shortcut the ticks show the form anew.
#include <windows.h>

#include "editor/race_progress_form.h"

namespace sw2::win32 {

inline constexpr int kRaceHeading = 100;
inline constexpr int kRaceGroupBox = 200;      // + group
inline constexpr int kRaceGroupNote = 300;     // + group
inline constexpr int kRaceTick = 400;          // + race index
inline constexpr int kGameCompletedTick = 500;
inline constexpr int kFinishBeforeCurrentButton = 501;
inline constexpr int kFinishAllButton = 502;

// True when closed with OK.
bool RunRaceProgressDialog(HWND owner, RaceProgressForm& form);

// How many group columns the dialog lays out: the most (at most 5) whose grid of `groupCount`
// groups of `group` size, `gap` apart, fits `available` (the room left for the grid); when no
// grid fits both ways, the most columns that fit the width (at least 1), so only height is cut.
int RaceGroupColumns(int groupCount, SIZE group, int gap, SIZE available);

}  // namespace sw2::win32
