#include "platform/shell_launch.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/windows/wide_text.h"

namespace sw2 {

int ShellOpen(const std::string& file, const std::string& workingFolder) {
  const std::wstring wideFile = windows::Widen(file);
  const std::wstring wideFolder = windows::Widen(workingFolder);
  const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", wideFile.c_str(), nullptr,
                                           workingFolder.empty() ? nullptr : wideFolder.c_str(), SW_SHOWNORMAL);
  // The shell gives its result code in the place of an instance handle.
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

}  // namespace sw2
