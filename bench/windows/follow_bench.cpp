// The game's save to its row shown in the Win32 window, against one read of the savegame: the
// window runs its own message loop turns (which wait for the watch on the savegame's folder
// beside the messages) until the new row is listed. Prints the medians and their ratio.
//
//   follow_bench <folder holding config.ini> <the savegame it names>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "savegame/slot_record.h"
#include "wall_clock.h"
#include "window_win32/dialogs/win32_editor_dialogs.h"
#include "window_win32/main_window.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (__argc < 3) return 2;
  std::wstring folder = __wargv[1];
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  const std::filesystem::path savegame = __wargv[2];
  sw2::win32::WindowServices services;
  services.makeDialogs = [](HWND owner) { return std::make_unique<sw2::Win32EditorDialogs>(owner); };
  services.editor.executableFolder = std::string(folder.begin(), folder.end());  // ASCII: the benchmark's own folder
  sw2::win32::MainWindow window(std::move(services));
  window.Show();
  int exitCode = 0;
  const double started = Now();
  while (window.Editor().CurrentSlot() != 1) {
    if (Now() - started > 20) return 1;
    window.RunOneTurn(10, exitCode);
  }
  std::vector<char> record(sw2::SlotRecordSize);
  {
    std::ifstream in(savegame, std::ios::binary);
    in.read(record.data(), static_cast<std::streamsize>(record.size()));
  }
  std::vector<double> follow, read;
  for (int turn = 0; turn < 21; ++turn) {
    const int rows = window.Slots().Rows().Count();
    const double before = Now();
    {
      std::ofstream file(savegame, std::ios::binary | std::ios::app);
      file.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
    while (window.Slots().Rows().Count() == rows) {
      if (Now() - before > 10) return 1;
      window.RunOneTurn(10, exitCode);
    }
    follow.push_back(Now() - before);
    const double readStart = Now();
    std::ifstream in(savegame, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    read.push_back(Now() - readStart + (bytes.empty() ? 1 : 0));
  }
  const double followMs = Median(follow) * 1000;
  const double readMs = Median(read) * 1000;
  std::printf("the game's save to its row shown: %.2f ms (median of %zu); one read of the file: %.3f ms\n", followMs,
              follow.size(), readMs);
  std::printf("ratio the game's save to its row shown / one read of the file = %.2f\n", followMs / readMs);
  std::fflush(stdout);
  ::ExitProcess(0);
}
