#pragma once
// The editor's UTF-16 texts at the Win32 boundary: wchar_t is 16 bits on Windows, so a text
// crosses unchanged, code unit for code unit.
#include <windows.h>

#include <string>

namespace sw2::win32 {

inline std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }
inline std::wstring Wide(const char16_t* text) { return Wide(std::u16string(text)); }
inline std::u16string Utf16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// The whole text of a control (its caption, or an edit's or combo box's field).
inline std::wstring WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

}  // namespace sw2::win32
