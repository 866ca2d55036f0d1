#pragma once
// The editor's UTF-16 texts as the wide-character texts of the Win32 calls and back: on
// Windows both are UTF-16, so the code units pass unchanged.
#include <string>
#include <string_view>

namespace sw2::win32 {

inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string Utf16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace sw2::win32
