#pragma once
// Prints the benchmarks as usual, then ratios of a benchmark's time to its baseline's, both
// measured in this same run, one line each:
//   ratio <what> = <x> (target: at most <y>)
// and remembers whether every ratio with a target met it, for the program's exit status.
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

  // The ratio of the benchmark named `measured` to `baseline`, named `what`, with the target
  // when there is one (above 0). A ratio with a target that is not measured (filtered out or
  // failed) counts as missed.
  void PrintRatio(const std::string& what, const std::string& measured, const std::string& baseline,
                  double target = 0) {
    const auto measuredTime = Find(measured);
    const auto baselineTime = Find(baseline);
    if (measuredTime <= 0 || baselineTime <= 0) {
      std::printf("ratio %s: not measured (%s / %s)\n", what.c_str(), measured.c_str(), baseline.c_str());
      if (target > 0) met_ = false;
      return;
    }
    const double ratio = measuredTime / baselineTime;
    std::printf("ratio %s = %.2f", what.c_str(), ratio);
    if (target > 0) {
      std::printf(" (target: at most %.2f)%s", target, ratio <= target ? "" : " MISSED");
      if (ratio > target) met_ = false;
    }
    std::printf("\n");
  }

  // Whether every ratio printed with a target met it.
  bool AllMet() const { return met_; }

 private:
  // The median of a benchmark's repetitions where it has some, otherwise its one run.
  double Find(const std::string& prefix) const {
    for (const auto& [name, time] : realTimes_)
      if (name.rfind(prefix, 0) == 0 && name.size() >= 7 && name.compare(name.size() - 7, 7, "_median") == 0)
        return time;
    for (const auto& [name, time] : realTimes_)
      if (name.rfind(prefix, 0) == 0) return time;
    return 0;
  }

  std::map<std::string, double> realTimes_;
  bool met_ = true;
};
