#include "platform/executable_path.h"

#include <windows.h>

#include <vector>

#include "platform/file_handle.h"
#include "platform/path_text.h"
#include "platform/windows/wide_text.h"

namespace sw2 {

std::string ExecutablePath() {
  // GetModuleFileNameW does not say how long the path is; a result that fills the buffer
  // may have been cut short, so grow until it fits with room to spare.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) throw MakeIoError(static_cast<int>(::GetLastError()), "<this program>");
    if (length < buffer.size()) return windows::Narrow(std::wstring_view(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
}

std::string ExecutableFolder() { return FolderOf(ExecutablePath()); }

}  // namespace sw2
