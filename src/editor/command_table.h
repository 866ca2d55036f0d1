#pragma once
// The commands of the main window: their captions and categories, which menu holds which entry
// in what order, and which button runs which command. Every front-end builds its menus and
// buttons from these tables, and runs a command through SlotEditor::Run.
#include <array>
#include <span>

#include "editor/main_window_layout.h"

namespace sw2 {

enum class Command {
  kAddCurrentCarToOwned,
  kGiveAllCars,
  kResetToEagleOnly,
  kSortCars,
  kRemoveCurrentCar,
  kRenamePlayer,
  kDeleteSlot,
  kExportSlot,
  kImportSlot,
  kRefreshAll,
  kBackupSavegame,
  kRaceProgress,
  kRestoreEarlierCopy,
};

enum class CommandCategory { kSlots, kCars };

struct CommandEntry {
  Command command;
  const char* name;         // a name for the toolkit's object ("ActionRefreshAll")
  const char16_t* caption;  // what menus and bound buttons show
  CommandCategory category;
};

// Every command, in the order of the window's action list.
inline constexpr std::array<CommandEntry, 13> kCommands{{
    {Command::kAddCurrentCarToOwned, "ActionCarsAddCurrentToOwned", u"Add current car to owned", CommandCategory::kCars},
    {Command::kGiveAllCars, "ActionGiveAllCars", u"Give all cars", CommandCategory::kCars},
    {Command::kResetToEagleOnly, "ActionResetToEagleOnly", u"Reset to eagle only", CommandCategory::kCars},
    {Command::kSortCars, "ActionSortCars", u"Sort cars", CommandCategory::kCars},
    {Command::kRemoveCurrentCar, "ActionRemoveCurrentCar", u"Remove current car", CommandCategory::kCars},
    {Command::kRenamePlayer, "ActionRenamePlayer", u"Rename player", CommandCategory::kSlots},
    {Command::kDeleteSlot, "ActionDeleteSlot", u"Delete slot", CommandCategory::kSlots},
    {Command::kExportSlot, "ActionExportSlot", u"Export slot", CommandCategory::kSlots},
    {Command::kImportSlot, "ActionImportSlot", u"Import slot", CommandCategory::kSlots},
    {Command::kRefreshAll, "ActionRefreshAll", u"Refresh all", CommandCategory::kSlots},
    {Command::kBackupSavegame, "ActionBackupARSFile", u"Backup save game", CommandCategory::kSlots},
    {Command::kRaceProgress, "ActionRaceProgress", u"Race progress...", CommandCategory::kSlots},
    {Command::kRestoreEarlierCopy, "ActionRestoreEarlierCopy", u"Restore an earlier copy...", CommandCategory::kSlots},
}};

const CommandEntry& EntryOf(Command command);

// One entry of a popup menu: a command, or a separator when `separator` is set.
struct MenuItem {
  const char* name;  // a name for the toolkit's object
  Command command;
  bool separator = false;
};

// The slot list's popup menu.
inline constexpr std::array<MenuItem, 9> kSlotMenu{{
    {"RenamePlayerMenu", Command::kRenamePlayer},
    {"SlotMenuSeparatorAfterRename", Command::kRenamePlayer, true},
    {"ExportMenu", Command::kExportSlot},
    {"ImportMenu", Command::kImportSlot},
    {"SlotMenuSeparatorAfterImport", Command::kImportSlot, true},
    {"DeleteMenu", Command::kDeleteSlot},
    {"SlotMenuSeparatorAfterDelete", Command::kDeleteSlot, true},
    {"RaceProgressMenu", Command::kRaceProgress},
    {"RestoreMenu", Command::kRestoreEarlierCopy},
}};

// The bought-car list's popup menu.
inline constexpr std::array<MenuItem, 5> kBoughtCarMenu{{
    {"ResetToEagleOnlyMenu", Command::kResetToEagleOnly},
    {"AddCurrentCarToOwnedMenu", Command::kAddCurrentCarToOwned},
    {"RemoveCurrentCarMenu", Command::kRemoveCurrentCar},
    {"GiveAllCarsMenu", Command::kGiveAllCars},
    {"SortCarsMenu", Command::kSortCars},
}};

// The car picture's popup menu.
inline constexpr std::array<MenuItem, 1> kCarPictureMenu{{
    {"CarPictureAddCurrentCarMenu", Command::kAddCurrentCarToOwned},
}};

// The window's buttons, in the order of the layout. A button bound to a command shows the
// command's caption and runs it; the others show their own caption and run their own entry point.
enum class Button { kBackup, kRefresh, kMaximizeApo, kPatch, kStartGame, kExport, kImport };

struct ButtonEntry {
  Button button;
  const char* name;
  layout::Box box;
  const char16_t* caption;  // for a button bound to no command; lines apart by "\n"
  const char16_t* tooltip;  // empty: none
  bool boundToCommand;
  Command command;          // when bound
};

inline constexpr std::array<ButtonEntry, 7> kButtons{{
    {Button::kBackup, "BackupButton", layout::kBackupButton, u"", u"", true, Command::kBackupSavegame},
    {Button::kRefresh, "RefreshBtn", layout::kRefreshButton, u"", u"", true, Command::kRefreshAll},
    {Button::kMaximizeApo, "MaximizeAPOBtn", layout::kMaximizeApoButton, u"Maximize\nAPO", u"Maximize APO", false,
     Command::kRefreshAll},
    {Button::kPatch, "PatchBtn", layout::kPatchButton, u"Let's\nPatch\nThis", u"Apply Changes", false,
     Command::kRefreshAll},
    {Button::kStartGame, "StartCarmageddonBtn", layout::kStartGameButton, u"Start\nGame", u"", false,
     Command::kRefreshAll},
    {Button::kExport, "ExportCurrentSlotBtn", layout::kExportButton, u"", u"", true, Command::kExportSlot},
    {Button::kImport, "ImportSlotBtn", layout::kImportButton, u"", u"", true, Command::kImportSlot},
}};

// ---- keys ----

// Where a key works: anywhere in the main window, or while the slot list has the focus.
enum class KeyScope { kWindow, kSlotList };

// What a key does: runs a command, presses a button (as a click does), or opens the popup menu
// of the list that has the focus (the slot list's or the bought-car list's) at its selected entry.
enum class KeyTarget { kCommand, kButton, kFocusedListMenu };

struct KeyEntry {
  // The key as text: modifiers "Ctrl+", "Shift+", "Alt+" before a key name, the key names being
  // a letter or digit, "F1" to "F12", "Del" or "Menu" (the context-menu key).
  const char* keys;
  KeyScope scope;
  KeyTarget target;
  Command command = Command::kRefreshAll;  // for kCommand
  Button button = Button::kRefresh;        // for kButton
};

// Every key of the main window. Tab and Shift+Tab move the focus through the controls in the
// order of main_window_layout.h's kTabOrder.
inline constexpr std::array<KeyEntry, 5> kKeys{{
    {"Ctrl+S", KeyScope::kWindow, KeyTarget::kButton, Command::kRefreshAll, Button::kPatch},
    {"F5", KeyScope::kWindow, KeyTarget::kCommand, Command::kRefreshAll},
    {"Del", KeyScope::kSlotList, KeyTarget::kCommand, Command::kDeleteSlot},
    {"Shift+F10", KeyScope::kWindow, KeyTarget::kFocusedListMenu},
    {"Menu", KeyScope::kWindow, KeyTarget::kFocusedListMenu},
}};

}  // namespace sw2
