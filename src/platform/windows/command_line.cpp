#include "platform/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/windows/wide_text.h"

namespace sw2 {

std::vector<std::string> CommandLineArguments(int argc, char* argv[]) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) {
    // Only a lack of memory gets here; the ANSI arguments are better than none.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(windows::Narrow(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void UseUtf8Console() {
  // Fails harmlessly when there is no console (output into a file or a pipe).
  ::SetConsoleOutputCP(CP_UTF8);
}

}  // namespace sw2
