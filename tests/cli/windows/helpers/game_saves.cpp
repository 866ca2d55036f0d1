// sw2_game_saves <savegame> <stop file> <count file>: stands in for the game under Wine, saving
// every few milliseconds until <stop file> exists: open the savegame for appending, write one
// record of 808 bytes (the game's mark, then the player name G<k>), close. After each save the
// number of saves so far is written to <count file>.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

#include "platform/command_line.h"
#include "platform/windows/wide_text.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> args = sw2::CommandLineArguments(argc, argv);
  if (args.size() != 3) return 2;
  const std::wstring savegame = sw2::windows::Widen(args[0]);
  const std::wstring stop = sw2::windows::Widen(args[1]);
  const std::wstring count = sw2::windows::Widen(args[2]);
  for (int k = 1; ::GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES; ++k) {
    std::uint8_t record[808] = {0x78, 0x56, 0x34, 0x12};
    const std::string name = "G" + std::to_string(k);
    std::memcpy(record + 4, name.data(), name.size());
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
      file = ::CreateFileW(savegame.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) break;
      const DWORD error = ::GetLastError();
      std::fprintf(stderr, "sw2_game_saves: save %d: open failed with error %lu\n", k, error);
      if (attempt == 100) return 3;
      ::Sleep(1);
    }
    DWORD written = 0;
    const bool ok = ::WriteFile(file, record, sizeof record, &written, nullptr) && written == sizeof record;
    ::CloseHandle(file);
    if (!ok) return 4;
    const HANDLE counter = ::CreateFileW(count.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (counter != INVALID_HANDLE_VALUE) {
      const std::string text = std::to_string(k) + "\n";
      ::WriteFile(counter, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
      ::CloseHandle(counter);
    }
    ::Sleep(5 + k % 15);
  }
  return 0;
}
