#pragma once
// The input box: a caption, a prompt over a one-line edit holding the initial answer, and the
// buttons OK (the default) and Cancel.
#include <windows.h>

#include <optional>
#include <string>

namespace sw2::win32 {

inline constexpr int kInputPrompt = 100;
inline constexpr int kInputEdit = 101;

// The text typed, or no value when cancelled or closed.
std::optional<std::u16string> RunInputBox(HWND owner, const std::u16string& caption, const std::u16string& prompt,
                                          const std::u16string& initial);

}  // namespace sw2::win32
