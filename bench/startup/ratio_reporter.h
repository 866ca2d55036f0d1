#pragma once
// Prints the benchmarks as usual, then the ratio of one benchmark's time to its baseline's,
// both measured in this same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string measured, std::string baseline, double target)
      : measured_(std::move(measured)), baseline_(std::move(baseline)), target_(target) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred) realTimes_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The ratio measured / baseline, or a note when either did not run.
  void PrintRatio() const {
    const auto measured = Find(measured_);
    const auto baseline = Find(baseline_);
    if (measured <= 0 || baseline <= 0) {
      std::printf("ratio %s / %s: not measured\n", measured_.c_str(), baseline_.c_str());
      return;
    }
    const double ratio = measured / baseline;
    std::printf("ratio %s / %s = %.2f", measured_.c_str(), baseline_.c_str(), ratio);
    if (target_ > 0) std::printf(" (target: at most %.2f)", target_);
    std::printf("\n");
  }

 private:
  double Find(const std::string& prefix) const {
    for (const auto& [name, time] : realTimes_)
      if (name.rfind(prefix, 0) == 0) return time;
    return 0;
  }

  std::string measured_, baseline_;
  double target_;
  std::map<std::string, double> realTimes_;
};
