#pragma once
// Text a player typed into a settings file with an editor of their choice. Notepad of older
// Windows saves in the ANSI code page (Windows-1252 in Western Europe), newer ones in UTF-8.
#include <string>

namespace sw2 {

// `bytes` as UTF-8: unchanged when they are valid UTF-8 already; on Windows otherwise read in
// the system's ANSI code page, so "J\xFCrgen" becomes "Jürgen". On Linux unchanged.
std::string Utf8FromSettingsText(const std::string& bytes);

// Whether `bytes` are valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

}  // namespace sw2
