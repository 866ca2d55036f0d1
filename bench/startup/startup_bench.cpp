// Whole-process start-up: the editor from process start to slot 1 loaded with both
// pictures shown, against a minimal Qt Widgets program of thirty controls. Both run on
// the offscreen platform; each iteration spawns one process, times it up to the moment it
// says it is there (ready_signal.h) and waits for its end, which is shown beside as
// to_end_ms (what the system's tearing down of the process adds) but is no start-up.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "savegame/demo_savegame.h"

extern char** environ;

namespace {

std::string g_binaryFolder;   // where the two programs are
std::string g_installation;   // a folder with config.ini pointing at a demo game

// The descriptor on which a probe says it is there, as SW2_READY_FD tells it.
constexpr int kReadyFd = 100;

// Starts `command`, sets the iteration's time to the moment the program says it is there,
// and adds the time to its end to `toEndSeconds`.
void RunToEnd(const std::vector<std::string>& command, benchmark::State& state, double& toEndSeconds) {
  std::vector<char*> argv;
  for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    state.SkipWithError("cannot make the pipe");
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);  // without close-on-exec
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ready[1]);
  if (spawned != 0) {
    ::close(ready[0]);
    state.SkipWithError("cannot start the program");
    return;
  }
  char said = 0;
  const bool there = ::read(ready[0], &said, 1) == 1;  // 0: it ended without saying so
  const auto atReady = std::chrono::steady_clock::now();
  ::close(ready[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const auto atEnd = std::chrono::steady_clock::now();
  if (!there || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    state.SkipWithError("the program failed");
    return;
  }
  state.SetIterationTime(std::chrono::duration<double>(atReady - start).count());
  toEndSeconds += std::chrono::duration<double>(atEnd - start).count();
}

void TimeRuns(const std::vector<std::string>& command, benchmark::State& state) {
  double toEndSeconds = 0;
  for (auto _ : state) RunToEnd(command, state, toEndSeconds);
  state.counters["to_end_ms"] = benchmark::Counter(toEndSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_EditorToFirstSlot(benchmark::State& state) {
  TimeRuns({g_binaryFolder + "editor_to_first_slot", g_installation}, state);
}
// Five repetitions of four runs each, so that the ratio is of medians and, with random
// interleaving (scripts/bench), a busy moment of the machine does not fall on one side only.
BENCHMARK(BM_EditorToFirstSlot)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(5)->UseManualTime();

void BM_MinimalQtWindow(benchmark::State& state) { TimeRuns({g_binaryFolder + "minimal_window"}, state); }
BENCHMARK(BM_MinimalQtWindow)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(5)->UseManualTime();

void MakeInstallation() {
  namespace fs = std::filesystem;
  g_installation = (fs::temp_directory_path() / "sw2-startup-bench").string();
  fs::remove_all(g_installation);
  fs::create_directories(g_installation + "/game/data");
  std::ofstream(g_installation + "/game/carma2.exe").flush();
  const auto bytes = sw2::MakeDemoSavegame();
  std::ofstream(g_installation + "/game/data/savedgames.ars", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(g_installation + "/config.ini") << "[General]\nPath=" << g_installation << "/game/\n";
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SW2_READY_FD", std::to_string(kReadyFd).c_str(), 1);
  g_binaryFolder = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
  MakeInstallation();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("start-up to slot 1 / the minimal Qt window, wall clock", "BM_EditorToFirstSlot",
                      "BM_MinimalQtWindow", 1.25);
  benchmark::Shutdown();
  std::filesystem::remove_all(g_installation);
  return reporter.AllMet() ? 0 : 2;
}
