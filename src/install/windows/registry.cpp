#include "install/windows/registry.h"

#include <windows.h>

#include <iterator>

#include "platform/windows/wide_text.h"

namespace sw2::windows {
namespace {

HKEY RootHandle(RegistryRoot root) {
  return root == RegistryRoot::kLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The key opened for reading, closed again when this goes.
class OpenKey {
 public:
  explicit OpenKey(const RegistryKey& key) {
    if (::RegOpenKeyExW(RootHandle(key.root), Widen(key.path).c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &handle_) !=
        ERROR_SUCCESS)
      handle_ = nullptr;
  }
  ~OpenKey() {
    if (handle_) ::RegCloseKey(handle_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return handle_; }

 private:
  HKEY handle_ = nullptr;
};

// Values longer than this are no path; reading stops there rather than allocating what a
// damaged registry claims.
constexpr DWORD kMaxValueBytes = 64 * 1024;

}  // namespace

std::optional<std::string> ReadRegistryText(const RegistryKey& key, const std::string& valueName) {
  const OpenKey open(key);
  if (!open.get()) return std::nullopt;
  const std::wstring name = Widen(valueName);
  DWORD type = 0;
  DWORD size = 0;
  if (::RegQueryValueExW(open.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size > kMaxValueBytes) return std::nullopt;
  // A value need not end in a zero character, and may change between the two calls.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  DWORD got = static_cast<DWORD>((text.size() - 1) * sizeof(wchar_t));
  if (::RegQueryValueExW(open.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &got) !=
      ERROR_SUCCESS)
    return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  text.resize(got / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  if (type == REG_EXPAND_SZ) {
    const DWORD needed = ::ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::wstring expanded(needed, L'\0');
    const DWORD written = ::ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
    if (written == 0 || written > needed) return std::nullopt;
    expanded.resize(written - 1);
    text = std::move(expanded);
  }
  return Narrow(text);
}

std::vector<std::string> RegistrySubkeyNames(const RegistryKey& key, std::size_t maxCount) {
  std::vector<std::string> names;
  const OpenKey open(key);
  if (!open.get()) return names;
  // Key names are at most 255 characters.
  wchar_t name[256];
  for (DWORD index = 0; names.size() < maxCount; ++index) {
    DWORD length = static_cast<DWORD>(std::size(name));
    const LSTATUS status = ::RegEnumKeyExW(open.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) break;  // ERROR_NO_MORE_ITEMS, or a key changing under us
    names.push_back(Narrow(std::wstring_view(name, length)));
  }
  return names;
}

}  // namespace sw2::windows
