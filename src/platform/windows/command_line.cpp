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
