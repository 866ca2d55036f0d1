// The Windows side of platform/settings_text.h: text that is not UTF-8 is in the ANSI code page.
#include <windows.h>

#include "platform/settings_text.h"
#include "platform/windows/wide_text.h"

namespace sw2 {

std::string Utf8FromSettingsText(const std::string& bytes) {
  if (bytes.empty() || IsValidUtf8(bytes)) return bytes;
  const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (length <= 0) return bytes;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
  return windows::Narrow(wide);
}

}  // namespace sw2
