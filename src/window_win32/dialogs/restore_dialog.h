#pragma once
// The restore dialog over a RestoreForm: the heading, a table of the copies (date and time,
// kind, slots, players, warning with its icon; each cell's tooltip from the form), what
// restoring the selected copy would change (summary and one line per slot), Restore (enabled
// as the form says) and Cancel, which is the default: Enter never restores by accident. Each
// selection goes to the form, which says anew what to show. The dialog can be resized.
#include <windows.h>

#include "editor/restore_form.h"

namespace sw2::win32 {

inline constexpr int kRestoreHeading = 100;
inline constexpr int kRestoreTable = 101;
inline constexpr int kRestoreSummary = 102;
inline constexpr int kRestoreDifferences = 103;
inline constexpr int kRestoreButton = 104;

// True when closed with Restore.
bool RunRestoreDialog(HWND owner, RestoreForm& form);

}  // namespace sw2::win32
