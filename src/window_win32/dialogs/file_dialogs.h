#pragma once
// The system's file-open and file-save dialogs with the editor's settings: title, one or more
// "Description|pattern" filter entries, the folder they open in and the name proposed. A name
// typed with a wildcard filters the files shown (the dialogs' own behaviour). Paths are UTF-8.
#include <windows.h>

#include <optional>
#include <string>

#include "editor/editor_dialogs.h"

namespace sw2::win32 {

// An existing file; no value on cancel.
std::optional<std::string> RunOpenFileDialog(HWND owner, const FileDialogSettings& settings);
// Any file name in an existing folder, without asking before replacing; no value on cancel.
std::optional<std::string> RunSaveFileDialog(HWND owner, const FileDialogSettings& settings);

// "Description|pattern" as the dialogs take it: each '|' a 0, the list ended by two 0s.
std::wstring SystemFilter(const std::u16string& filter);

}  // namespace sw2::win32
