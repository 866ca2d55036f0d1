/*
 * Converts text between UTF-8 and UTF-16 for the wide Win32 calls, and builds absolute paths, root
 * lengths and error texts for them. Both conversions call the system twice, once for the length
 * and once to fill a string of exactly that length.
 */
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <vector>

namespace sw2::windows {

std::wstring Widen(std::string_view utf8) {
  // A length of zero is an error to the conversion call, so empty text is answered here.
  if (utf8.empty()) return std::wstring();
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return std::string();
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                           nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), narrow.data(), length, nullptr,
                        nullptr);
  return narrow;
}

std::wstring FullPath(const std::wstring& path) {
  if (path.empty()) return path;
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return path;
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed, terminator included. The loop asks again, since the current folder can change
    // between calls.
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(length);
  }
}

std::size_t RootLength(std::string_view path) {
  const auto delimiter = [](char c) { return c == '\\' || c == '/'; };
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && delimiter(path[2]) ? 3 : 2;
  if (path.size() >= 2 && delimiter(path[0]) && delimiter(path[1])) {
    std::size_t position = 2;
    // Skips the server, then the share, each with its delimiter: in "\\server\share\dir" the
    // position goes from 2 to 9 to 15. A path that ends early gives its whole size.
    for (int part = 0; part < 2 && position < path.size(); ++part) {
      while (position < path.size() && !delimiter(path[position])) ++position;
      if (position < path.size()) ++position;
    }
    return position;
  }
  return !path.empty() && delimiter(path[0]) ? 1 : 0;
}

std::string SystemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // When the call fails, the pointer is still null and the length 0, which leads to the "error
  // <code>" text below.
  std::wstring message(text != nullptr ? text : L"", length);
  if (text != nullptr) ::LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
                              message.back() == L'.'))
    message.pop_back();
  if (message.empty()) return "error " + std::to_string(code);
  return Narrow(message);
}

}  // namespace sw2::windows
