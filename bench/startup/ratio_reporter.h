#pragma once
// Prints the benchmarks as usual, then ratios of a benchmark's time to its baseline's, both
// measured in this same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred) realTimes_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The ratio of the benchmark named `measured` to `baseline`, with the target when there is
  // one (above 0), or a note when either did not run.
  void PrintRatio(const std::string& measured, const std::string& baseline, double target = 0) const {
    const auto measuredTime = Find(measured);
    const auto baselineTime = Find(baseline);
    if (measuredTime <= 0 || baselineTime <= 0) {
      std::printf("ratio %s / %s: not measured\n", measured.c_str(), baseline.c_str());
      return;
    }
    std::printf("ratio %s / %s = %.2f", measured.c_str(), baseline.c_str(), measuredTime / baselineTime);
    if (target > 0) std::printf(" (target: at most %.2f)", target);
    std::printf("\n");
  }

 private:
  double Find(const std::string& prefix) const {
    for (const auto& [name, time] : realTimes_)
      if (name.rfind(prefix, 0) == 0) return time;
    return 0;
  }

  std::map<std::string, double> realTimes_;
};
