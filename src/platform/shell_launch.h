#pragma once
// Starting the game from the editor. The game is a Windows program: it runs under Wine when
// Wine is installed, otherwise the desktop decides what opens it.
#include <string>

namespace sw2 {

// Results, after the Windows shell's convention: above 32 means started. On Windows ShellOpen
// gives ShellExecuteW's own result, where these codes mean the same.
inline constexpr int kShellOpenStarted = 42;
inline constexpr int kShellOpenFileNotFound = 2;
inline constexpr int kShellOpenPathNotFound = 3;
inline constexpr int kShellOpenAccessDenied = 5;
inline constexpr int kShellOpenNoAssociation = 31;
inline constexpr int kShellOpenFailed = 0;

// On Windows: ShellExecuteW with the verb "open" on `file`, no parameters, `workingFolder` as
// the working folder (the current one when empty), as a normal window.
//
// On Linux: starts `wine <file>` when an executable `wine` is on PATH, otherwise
// `xdg-open <file>`, in `workingFolder` (the current folder when empty). A relative `file` is taken relative
// to `workingFolder`, as the started program sees it.
//
// The program gets `file` as one argument of its own; no shell ever reads it, so any
// character in the names is safe. The editor does not wait for the game, and the game does
// not stay behind as the editor's child.
//
// Gives kShellOpenStarted once the program has been executed, or why not:
//   kShellOpenFileNotFound   `file` does not exist
//   kShellOpenPathNotFound   `workingFolder` does not exist (or is not a folder)
//   kShellOpenAccessDenied   `file`, `workingFolder` or the program may not be used
//   kShellOpenNoAssociation  neither wine nor xdg-open is on PATH
//   kShellOpenFailed         anything else (e.g. the program could not be executed)
int ShellOpen(const std::string& file, const std::string& workingFolder);

}  // namespace sw2
