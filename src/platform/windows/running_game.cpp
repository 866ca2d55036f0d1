/*
 * Tells whether the game is running by walking a snapshot of the system's processes until
 * IsGameProgram accepts a name; without a snapshot the answer is false.
 */
#include <windows.h>
#include <tlhelp32.h>

#include "platform/running_game.h"
#include "platform/windows/wide_text.h"

namespace sw2 {

bool GameIsRunning() {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  bool running = false;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !running; more = ::Process32NextW(snapshot, &entry))
    running = IsGameProgram(windows::Narrow(entry.szExeFile));
  ::CloseHandle(snapshot);
  return running;
}

}  // namespace sw2
