#pragma once
// The editor's message boxes and questions as the system draws them: MessageBoxW for the
// boxes with one OK button and the yes/no question, a task dialog for the question about
// edits that were not patched.
#include <windows.h>

#include <string>

#include "editor/editor_dialogs.h"

namespace sw2::win32 {

enum class MessageKind { kError, kPlain, kInformation };

// A box with one OK button and the icon of its kind (none for a plain message).
void ShowMessageBox(HWND owner, MessageKind kind, const std::u16string& title, const std::u16string& message);

// A question with Yes and No; true for Yes. `yesIsDefault` picks the button Enter presses.
bool AskYesNo(HWND owner, const std::u16string& title, const std::u16string& question, bool yesIsDefault);

// The button ids of AskPatchDiscardCancel's task dialog.
inline constexpr int kPatchButton = 100;
inline constexpr int kDiscardButton = 101;

// "Patch" (the default), "Discard" and "Cancel"; Escape and the close button answer Cancel.
UnpatchedAnswer AskPatchDiscardCancel(HWND owner, const std::u16string& title, const std::u16string& question);

}  // namespace sw2::win32
