#pragma once
// Windows tests only: a registry key written for one test, as an installer would leave it, and
// removed with everything below it afterwards unless it was there before.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/windows_process.h"

namespace sw2::test {

class WrittenKey {
 public:
  WrittenKey(HKEY root, const std::wstring& path) : root_(root), path_(path) {
    HKEY probe = nullptr;
    existed_ = ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &probe) == ERROR_SUCCESS;
    if (probe) ::RegCloseKey(probe);
  }
  ~WrittenKey() {
    if (!existed_) ::RegDeleteTreeW(root_, path_.c_str());
  }
  WrittenKey(const WrittenKey&) = delete;
  WrittenKey& operator=(const WrittenKey&) = delete;
  // Whether the key was there before the test (then the test leaves it alone).
  bool existed() const { return existed_; }

  void SetText(const std::wstring& subkey, const std::wstring& name, const std::string& value) {
    const std::wstring full = subkey.empty() ? path_ : path_ + L"\\" + subkey;
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(root_, full.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << Narrow(full);
    const std::wstring text = Widen(value);
    EXPECT_EQ(::RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
  }

 private:
  HKEY root_;
  std::wstring path_;
  bool existed_ = false;
};

}  // namespace sw2::test
