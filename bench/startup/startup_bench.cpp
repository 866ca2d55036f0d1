// Whole-process start-up: the editor from process start to slot 1 loaded with both
// pictures shown, against a minimal Qt Widgets program of thirty controls. Both run on
// the offscreen platform; each iteration spawns one process and waits for it.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

void RunToEnd(const std::vector<std::string>& command, benchmark::State& state) {
  std::vector<char*> argv;
  for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    state.SkipWithError("cannot start the program");
    return;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
}

void BM_EditorToFirstSlot(benchmark::State& state) {
  for (auto _ : state) RunToEnd({g_binaryFolder + "editor_to_first_slot", g_installation}, state);
}
BENCHMARK(BM_EditorToFirstSlot)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MinimalQtWindow(benchmark::State& state) {
  for (auto _ : state) RunToEnd({g_binaryFolder + "minimal_window"}, state);
}
BENCHMARK(BM_MinimalQtWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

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
