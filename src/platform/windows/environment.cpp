#include "platform/environment.h"

#include <windows.h>

#include <vector>

#include "platform/path_text.h"
#include "platform/windows/wide_text.h"

namespace sw2 {

EnvironmentLookup ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const std::wstring wideName = windows::Widen(name);
    std::vector<wchar_t> buffer(256);
    for (;;) {
      ::SetLastError(ERROR_SUCCESS);
      const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
      if (length == 0) {
        if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
      }
      // The length includes the terminating zero only when the buffer was too small.
      if (length < buffer.size()) return windows::Narrow(std::wstring_view(buffer.data(), length));
      buffer.resize(length);
    }
  };
}

std::optional<std::string> AbsolutePathValue(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  const std::string& path = *value;
  const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && IsPathDelimiter(path[2]);
  const bool network = path.size() >= 3 && IsPathDelimiter(path[0]) && IsPathDelimiter(path[1]) && !IsPathDelimiter(path[2]);
  if (!drive && !network) return std::nullopt;
  std::string trimmed = path;
  // "C:\" keeps its delimiter: without it, it would name the current folder of drive C.
  while (trimmed.size() > 3 && IsPathDelimiter(trimmed.back())) trimmed.pop_back();
  return trimmed;
}

}  // namespace sw2
