#pragma once
// The game chooser: a prompt over the list of installs found ("folder  (source)", the first
// selected), with OK (the default; a double click picks too), "Other..." and Cancel.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/editor_dialogs.h"

namespace sw2::win32 {

inline constexpr int kChooserPrompt = 100;
inline constexpr int kChooserList = 101;
inline constexpr int kChooserOther = 102;

// The index picked, kChooseOther for "Other...", no value on Cancel or close.
std::optional<int> RunGameChooser(HWND owner, const std::u16string& title, const std::u16string& prompt,
                                  const std::vector<GameChoice>& choices);

}  // namespace sw2::win32
