/*
 * Looks up the fixed version block in a file's version resource and turns it into dotted text; any
 * step that fails gives an empty string, so a caller needs no error handling.
 */
#include "platform/version_info.h"

#include <windows.h>

#include <vector>

#include "platform/windows/wide_text.h"

namespace sw2 {

std::string GetFileVersionString(const std::string& fileName) {
  try {
    const std::wstring path = windows::Widen(fileName);
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return "";
    std::vector<std::uint8_t> buffer(size);
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, buffer.data())) return "";
    // Will point into `buffer`, not to memory of its own, so the buffer must outlive each use.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(buffer.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != kVersionRecordSignature)
      return "";
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
  } catch (...) {
    // Only running out of memory can get here; a version is never worth a failure.
    return "";
  }
}

}  // namespace sw2
