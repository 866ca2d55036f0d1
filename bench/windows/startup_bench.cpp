// Whole-process start-up under Wine: the editor (editor_to_first_slot) from process start to
// slot 1 shown with both pictures, against a minimal Win32 window with the same controls
// (minimal_window), both run in this same run. Each round starts both, in random order, and
// waits for each to end; the ratio is that of the medians. Google Benchmark is not built for
// mingw here, so this program times itself. Target: the editor at most 1.25 × the baseline.
//
//   startup_bench [rounds]     (run under Wine by scripts/bench-windows)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "savegame/demo_savegame.h"
#include "wall_clock.h"

namespace {

constexpr double kTarget = 1.25;

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Runs `commandLine` to its end; its time in seconds, or exits the benchmark when it fails.
double TimeRun(const std::wstring& commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring line = commandLine;
  const double start = Now();
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "startup_bench: cannot start %ls: %lu\n", commandLine.c_str(), ::GetLastError());
    std::exit(1);
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  const double elapsed = Now() - start;
  DWORD code = 1;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  if (code != 0) {
    std::fprintf(stderr, "startup_bench: %ls failed with %lu\n", commandLine.c_str(), code);
    std::exit(1);
  }
  return elapsed;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  namespace fs = std::filesystem;
  // A portable editor folder whose config.ini points at a game with the demo savegame.
  const fs::path installation = fs::temp_directory_path() / "sw2-startup-bench";
  fs::remove_all(installation);
  fs::create_directories(installation / "game" / "DATA");
  std::ofstream(installation / "game" / "CARMA2.EXE").flush();
  const auto bytes = sw2::MakeDemoSavegame();
  std::ofstream(installation / "game" / "DATA" / "savedgames.ars", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(installation / "config.ini") << "[General]\r\nPath=" << (installation / "game").string() << "\\\r\n";

  const std::wstring folder = ProgramFolder();
  const std::wstring editor = L"\"" + folder + L"editor_to_first_slot.exe\" \"" + installation.wstring() + L"\"";
  const std::wstring baseline = L"\"" + folder + L"minimal_window.exe\"";
  // One of each first, untimed: the loader's and Wine's caches warm for both alike.
  TimeRun(editor);
  TimeRun(baseline);
  std::vector<double> editorTimes;
  std::vector<double> baselineTimes;
  std::mt19937 random(20);
  for (int round = 0; round < rounds; ++round) {
    if (random() % 2) {
      editorTimes.push_back(TimeRun(editor));
      baselineTimes.push_back(TimeRun(baseline));
    } else {
      baselineTimes.push_back(TimeRun(baseline));
      editorTimes.push_back(TimeRun(editor));
    }
  }
  fs::remove_all(installation);
  const double editorMedian = Median(editorTimes);
  const double baselineMedian = Median(baselineTimes);
  std::printf("editor to slot 1 shown   median %.1f ms (%d runs)\n", editorMedian * 1000, rounds);
  std::printf("minimal Win32 window     median %.1f ms (%d runs)\n", baselineMedian * 1000, rounds);
  std::printf("ratio editor to slot 1 / minimal window = %.2f (target: at most %.2f)\n", editorMedian / baselineMedian,
              kTarget);
  return 0;
}
