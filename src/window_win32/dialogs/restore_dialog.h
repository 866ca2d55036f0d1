#pragma once
// The restore dialog over a RestoreForm: the heading, a table of the copies (date and time,
// kind, slots, players, warning with its icon; each cell's tooltip from the form), what
// restoring the selected copy would change (summary and one line per slot), Restore (enabled
// as the form says, and the default: Enter restores the copy selected; the restore keeps a copy
// of the savegame first) and Cancel. Each selection goes to the form, which says anew what to
// show. The dialog can be resized.
#include <windows.h>

#include "editor/restore_form.h"

namespace sw2::win32 {

inline constexpr int kRestoreHeading = 100;
inline constexpr int kRestoreTable = 101;
inline constexpr int kRestoreSummary = 102;
inline constexpr int kRestoreDifferences = 103;
inline constexpr int kRestoreButton = 104;

// The list-view column that holds the form's `column`. The warning is the list view's first
// column (the item's own, which alone keeps room for an icon), shown last: so no other cell is
// indented against its header, and no cell but the warning's draws an empty icon.
constexpr int RestoreTableColumn(int column) {
  return column == RestoreForm::kWarning ? 0 : column < RestoreForm::kWarning ? column + 1 : column;
}
// The form's column shown in list-view column `tableColumn`.
constexpr int RestoreFormColumn(int tableColumn) {
  return tableColumn == 0 ? RestoreForm::kWarning : tableColumn <= RestoreForm::kWarning ? tableColumn - 1 : tableColumn;
}
static_assert(RestoreFormColumn(RestoreTableColumn(RestoreForm::kWhen)) == RestoreForm::kWhen &&
              RestoreFormColumn(RestoreTableColumn(RestoreForm::kWarning)) == RestoreForm::kWarning);

// True when closed with Restore.
bool RunRestoreDialog(HWND owner, RestoreForm& form);

}  // namespace sw2::win32
