#include "platform/command_line.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace {

// The C runtime's own parse of the UTF-16 command line, the argv that a wmain program is
// given (one of the runtime's documented start-up functions, declared in no public header).
// shell32's CommandLineToArgvW parses by the same rules, but loading shell32 loads user32 and
// gdi32 behind it: under Wine that was 30 of the 95 ms that every command took to start.
struct CrtStartupInfo {
  int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expandWildcards,
                              CrtStartupInfo* startupInfo);

}  // namespace

namespace sw2 {

std::vector<std::string> CommandLineArguments(int argc, char* argv[]) {
  int count = 0;
  wchar_t** wide = nullptr;
  wchar_t** environment = nullptr;
  CrtStartupInfo startupInfo{0};
  if (__wgetmainargs(&count, &wide, &environment, 0, &startupInfo) < 0 || wide == nullptr) {
    // Only a lack of memory gets here; the ANSI arguments are better than none.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  }
  // The runtime keeps the array: it is not freed here.
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(windows::Narrow(wide[i]));
  return arguments;
}

void UseUtf8Console() {
  // Fails harmlessly when there is no console (output into a file or a pipe).
  ::SetConsoleOutputCP(CP_UTF8);
}

bool IsOnlyProcessOnConsole() {
  DWORD processes[2];
  // 0 when there is no console at all (a program started detached, output into files).
  return ::GetConsoleProcessList(processes, 2) == 1;
}

void WaitForKeyPress() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  if (!::GetConsoleMode(input, &mode)) {
    char byte = 0;
    DWORD read = 0;
    ::ReadFile(input, &byte, 1, &read, nullptr);
    return;
  }
  ::FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (!::ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace sw2
