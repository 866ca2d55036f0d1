// The game search on a big home folder (hundreds of Steam games, Wine prefixes full of
// Windows files, a large Documents tree), against a plain recursive listing of the same
// tree. The search runs at start-up, so it must stay within a few hundred milliseconds
// whatever the home holds; the listing shows what an unbounded search would cost. A second
// home holds Steam files made to stall a search (a library list of 20,000 entries, 200
// manifests of 880 KB nested as deep as they go, a steamapps folder of 200,000 entries looked
// up regardless of letter case): its search is held against the big home's in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "fake_home.h"
#include "install/game_finder.h"

namespace {

namespace fs = std::filesystem;

std::string g_home;
std::string g_hostileHome;
std::string g_game;  // carma2.exe of the one install in the home

sw2::EnvironmentLookup HomeEnvironment(const std::string* home = &g_home) {
  return [home](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return *home;
    return std::nullopt;
  };
}

void BM_FindGameInstalls(benchmark::State& state) {
  std::size_t found = 0;
  for (auto _ : state) {
    found = sw2::FindGameInstalls(HomeEnvironment()).size();
    benchmark::DoNotOptimize(found);
  }
  if (found != 1) state.SkipWithError("the game was not found");
}
BENCHMARK(BM_FindGameInstalls)->Unit(benchmark::kMillisecond);

// Nothing to find: the search goes as far as its bounds let it, its worst case.
void BM_FindGameInstallsWithoutGame(benchmark::State& state) {
  fs::rename(g_game, g_game + ".away");
  std::size_t found = 0;
  for (auto _ : state) {
    found = sw2::FindGameInstalls(HomeEnvironment()).size();
    benchmark::DoNotOptimize(found);
  }
  fs::rename(g_game + ".away", g_game);
  if (found != 0) state.SkipWithError("found a game that is not there");
}
BENCHMARK(BM_FindGameInstallsWithoutGame)->Unit(benchmark::kMillisecond);

// Hostile Steam files: every step of the search must stop at the time limit.
void BM_FindGameInstallsHostileSteam(benchmark::State& state) {
  std::size_t found = 0;
  for (auto _ : state) {
    found = sw2::FindGameInstalls(HomeEnvironment(&g_hostileHome)).size();
    benchmark::DoNotOptimize(found);
  }
  if (found != 0) state.SkipWithError("found a game that is not there");
}
BENCHMARK(BM_FindGameInstallsHostileSteam)->Unit(benchmark::kMillisecond);

void BM_ListWholeHome(benchmark::State& state) {
  std::size_t entries = 0;
  for (auto _ : state) {
    entries = 0;
    for (fs::recursive_directory_iterator it(g_home), end; it != end; ++it) ++entries;
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ListWholeHome)->Unit(benchmark::kMillisecond);

// Prints the runs, then each search against the listing and against the start-up allowance.
class SearchReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.repetitions <= 1)
        millis_[run.run_name.function_name] = run.GetAdjustedRealTime();
    for (const Run& run : runs)
      if (!run.error_occurred && run.aggregate_name == "median")
        millis_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintSummary() const {
    const double listing = Get("BM_ListWholeHome");
    for (const char* search :
         {"BM_FindGameInstalls", "BM_FindGameInstallsWithoutGame", "BM_FindGameInstallsHostileSteam"}) {
      const double time = Get(search);
      if (time <= 0 || listing <= 0) {
        std::printf("%s: not measured\n", search);
        continue;
      }
      std::printf("%s: %.1f ms (allowance at start-up: 300 ms), %.2f of listing the whole home\n", search, time,
                  time / listing);
    }
  }

 private:
  double Get(const std::string& name) const {
    const auto found = millis_.find(name);
    return found == millis_.end() ? 0 : found->second;
  }
  std::map<std::string, double> millis_;
};

}  // namespace

int main(int argc, char** argv) {
  g_home = (fs::temp_directory_path() / "sw2-game-finder-bench").string();
  fs::remove_all(g_home);
  sw2::fake::MakeLargeHome(g_home);
  for (const auto& install : sw2::FindGameInstalls(HomeEnvironment())) g_game = install.folder + "carma2.exe";
  if (g_game.empty()) {
    std::fprintf(stderr, "game_finder_bench: the big home's game is not found\n");
    return 1;
  }
  g_hostileHome = (fs::temp_directory_path() / "sw2-game-finder-bench-hostile").string();
  fs::remove_all(g_hostileHome);
  sw2::fake::HostileSteamSize hostile;
  hostile.folderEntries = 200000;
  sw2::fake::MakeHostileSteamHome(g_hostileHome, hostile);
  benchmark::Initialize(&argc, argv);
  SearchReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  fs::remove_all(g_home);
  fs::remove_all(g_hostileHome);
  return 0;
}
