#include "platform/shell_launch.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "platform/windows/wide_text.h"

namespace sw2 {
namespace {

bool IsDelimiter(char c) { return c == '\\' || c == '/'; }

// The shell may hand an open over to extensions that need COM's single-threaded apartment: COM
// is set up so for the call, unless the thread has it set up already, and ended again after.
class ShellApartment {
 public:
  ShellApartment() : joined_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ShellApartment() {
    if (SUCCEEDED(joined_)) ::CoUninitialize();
  }
  ShellApartment(const ShellApartment&) = delete;
  ShellApartment& operator=(const ShellApartment&) = delete;

 private:
  HRESULT joined_;
};

// "steam://rungameid/282030": a scheme of two or more letters, then "://" (a drive letter is
// one letter).
bool IsAddress(const std::string& file) {
  const std::size_t colon = file.find("://");
  if (colon == std::string::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = file[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))
      return false;
  }
  return true;
}


// Why `path` cannot be used, as one of the shell's result codes, or 0 when it is there.
int MissingOrDenied(const std::string& path, bool wantFolder, int missingCode) {
  const DWORD attributes = ::GetFileAttributesW(windows::Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return error == ERROR_ACCESS_DENIED ? kShellOpenAccessDenied : missingCode;
  }
  const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return isFolder == wantFolder ? 0 : missingCode;
}

}  // namespace

std::string ShellFilePath(const std::string& file, const std::string& workingFolder) {
  if (file.empty() || workingFolder.empty() || IsAddress(file) || windows::RootLength(file) > 0) return file;
  return workingFolder + (IsDelimiter(workingFolder.back()) ? "" : "\\") + file;
}

int ShellOpen(const std::string& file, const std::string& workingFolder) {
  const std::wstring wideFile = windows::Widen(file);
  const std::wstring wideFolder = windows::Widen(workingFolder);
  const ShellApartment apartment;
  const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", wideFile.c_str(), nullptr,
                                           workingFolder.empty() ? nullptr : wideFolder.c_str(), SW_SHOWNORMAL);
  // The shell gives its result code in the place of an instance handle.
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

int StartProgram(const ProgramStart& start) {
  if (!start.workingFolder.empty()) {
    if (const int why = MissingOrDenied(start.workingFolder, true, kShellOpenPathNotFound)) return why;
  }
  if (!start.file.empty()) {
    if (const int why = MissingOrDenied(ShellFilePath(start.file, start.workingFolder), false, kShellOpenFileNotFound))
      return why;
  }
  if (start.program.empty()) return kShellOpenNoAssociation;
  return ShellOpen(start.program, start.workingFolder);
}

}  // namespace sw2
