// A stand-in for carma2.exe: writes launched.txt into the folder it was started in, holding
// that folder and its arguments, one a line, so that a test can see how the shell started it.
#include <windows.h>

#include <string>

int main() {
  wchar_t folder[MAX_PATH];
  const DWORD length = ::GetCurrentDirectoryW(MAX_PATH, folder);
  std::wstring report(folder, length);
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) report += L"\n" + std::wstring(arguments[i]);
  // Written under a temporary name and renamed, so the test never reads half of it.
  const HANDLE file = ::CreateFileW(L"launched.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  ::WriteFile(file, report.data(), static_cast<DWORD>(report.size() * sizeof(wchar_t)), &written, nullptr);
  ::CloseHandle(file);
  return ::MoveFileExW(L"launched.tmp", L"launched.txt", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
