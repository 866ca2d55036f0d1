#pragma once
// The main window's keys, read from the editor's key table (command_table.h kKeys), so the
// Win32 window has the very keys of every other window.
#include <windows.h>

#include <optional>
#include <vector>

#include "editor/command_table.h"

namespace sw2::win32 {

// `keys` as "Ctrl+S", "Shift+F10", "Del", "Menu": the virtual key with FVIRTKEY and its
// modifiers (FCONTROL, FSHIFT, FALT) in fVirt; no value for a name it does not know.
std::optional<ACCEL> ParseKeys(const char* keys);

// Accelerators for the keys that work anywhere in the window: a command key sends the
// command's id (CommandId), a button key the button's key id (ButtonKeyId).
std::vector<ACCEL> WindowAccelerators();

// The command of the slot list's key `virtualKey` pressed with the modifiers held now, if any.
std::optional<Command> SlotListKeyCommand(WORD virtualKey);

// Whether `virtualKey` pressed with the modifiers held now opens the focused list's menu
// (Shift+F10, the menu key).
bool IsFocusedListMenuKey(WORD virtualKey);

}  // namespace sw2::win32
