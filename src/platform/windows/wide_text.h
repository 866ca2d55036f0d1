#pragma once
// The Win32 boundary: the program's UTF-8 text as the UTF-16 the wide-character functions take,
// and back. Windows builds only.
#include <string>
#include <string_view>

namespace sw2::windows {

// Invalid UTF-8 becomes U+FFFD, which no file name holds, so a broken name fails to open
// rather than opening another file.
std::wstring Widen(std::string_view utf8);
// Unpaired surrogates, which Windows allows in names, become U+FFFD.
std::string Narrow(std::wstring_view utf16);

// `path` made absolute against the current folder (GetFullPathNameW), for the functions that
// do not take relative paths alike everywhere (ReplaceFileW). Unchanged when that fails.
std::wstring FullPath(const std::wstring& path);

// How much of `path` is its root, which is never created or removed: "C:\" (3), "C:" (2),
// "\\server\share\" (up to and with the delimiter after the share), a leading "\" (1), or
// nothing for a relative path.
std::size_t RootLength(std::string_view path);

// The system's own description of a Windows error code, without the trailing line break.
std::string SystemMessage(unsigned long code);

}  // namespace sw2::windows
