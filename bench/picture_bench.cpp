// What a pick in the car or race box costs for its preview picture, against two baselines
// measured in the same run:
//   follow-up  LoadJpegResource(name): find, decode at the stored size (the preview's, 193 × 150).
//   floor      libjpeg-turbo decoding the same bytes, bare, into a fresh buffer.
//   qt         QImageReader on a QBuffer: Qt's own decode of the same bytes into a QImage.
// Targets: follow-up at most 1.15 × floor and no slower than qt.
//
// The machines are shared and their speed drifts by as much as the margins asked for, so
// the ratios are taken two ways, and both must meet the targets: "alone", from the median
// CPU times of each one's repetitions (run in random order with scripts/bench), and
// "side-by-side", where each iteration runs all three one after the other in random order,
// timing each on the thread's CPU clock, and the ratios are those of the three medians.
//
// Fresh memory costs more here than the decoding itself, so whether a run page-faults
// depends on what the allocator did with earlier memory, not on the decoder. This program
// tells the allocator to keep freed memory and counts the page faults per decode to show
// that it did; first_decode measures the fresh-memory case.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <map>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "editor/main_window_layout.h"
#include "pictures/preview_picture.h"
#include "full_size_decode.h"
#include "platform/named_resources.h"

namespace {

const char* const kPictures[] = {"RACE05", "CAR05"};

void FollowUp(const char* name) {
  std::optional<sw2::PreviewPicture> picture = sw2::LoadJpegResource(name);
  benchmark::DoNotOptimize(picture->pixels.data());
}

void Floor(std::span<const std::uint8_t> jpeg) {
  const auto pixels = DecodeFullSize(jpeg);
  benchmark::DoNotOptimize(pixels.get());
}

QImage QtReference(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  QImage image = reader.read();
  benchmark::DoNotOptimize(image.constBits());
  return image;
}

// The three ways of getting one picture, ready to run.
struct Contenders {
  explicit Contenders(const char* pictureName)
      : name(pictureName),
        jpeg(sw2::FindResource("JPEG", pictureName)),
        bytes(QByteArray::fromRawData(reinterpret_cast<const char*>(jpeg.data()), static_cast<qsizetype>(jpeg.size()))) {}

  void run(int which) const {
    if (which == 0) FollowUp(name);
    if (which == 1) Floor(jpeg);
    if (which == 2) QtReference(bytes);
  }

  const char* name;
  std::span<const std::uint8_t> jpeg;
  QByteArray bytes;
};

long PageFaultsSoFar() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

double ThreadCpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

void Alone(benchmark::State& state, const char* name, int which) {
  const Contenders contenders(name);
  if (which == 2 && QtReference(contenders.bytes).size() != QSize(sw2::layout::kPreviewWidth, sw2::layout::kPreviewHeight)) {
    state.SkipWithError("Qt could not read the picture");
    return;
  }
  const long faultsBefore = PageFaultsSoFar();
  for (auto _ : state) contenders.run(which);
  state.counters["faults"] =
      benchmark::Counter(static_cast<double>(PageFaultsSoFar() - faultsBefore), benchmark::Counter::kAvgIterations);
}

void SideBySide(benchmark::State& state, const char* name) {
  const Contenders contenders(name);
  std::array<std::vector<double>, 3> micros;
  std::array<int, 3> order = {0, 1, 2};
  std::minstd_rand shuffler(20240501);
  for (auto _ : state) {
    std::shuffle(order.begin(), order.end(), shuffler);
    for (const int which : order) {
      const double before = ThreadCpuMicroseconds();
      contenders.run(which);
      micros[static_cast<std::size_t>(which)].push_back(ThreadCpuMicroseconds() - before);
    }
  }
  const double followUp = Median(micros[0]);
  state.counters["follow-up us"] = followUp;
  state.counters["floor us"] = Median(micros[1]);
  state.counters["qt us"] = Median(micros[2]);
  state.counters["follow/floor"] = followUp / Median(micros[1]);
  state.counters["follow/qt"] = followUp / Median(micros[2]);
}

struct Measured {
  double cpu = 0;
  double faults = 0;
  double toFloor = 0;
  double toQt = 0;
};

// Prints as usual and keeps what the summary needs: medians of the repeated runs.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (run.error_occurred || !(median || single)) continue;
      Measured& measured = results_[run.run_name.function_name];
      measured.cpu = run.GetAdjustedCPUTime();
      const auto counter = [&run](const char* key) {
        const auto found = run.counters.find(key);
        return found == run.counters.end() ? 0.0 : found->second.value;
      };
      measured.faults = counter("faults");
      measured.toFloor = counter("follow/floor");
      measured.toQt = counter("follow/qt");
    }
  }
  std::optional<Measured> find(const std::string& name) const {
    const auto found = results_.find(name);
    if (found == results_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::map<std::string, Measured> results_;
};

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // QImageReader finds its JPEG plugin without an application object and needs no display.
  benchmark::Initialize(&argc, argv);
  const char* const kinds[] = {"follow-up/", "floor/", "qt/"};
  for (const char* name : kPictures) {
    if (!sw2::HasResource("JPEG", name)) {
      std::fprintf(stderr, "picture_bench: %s is not carried; build after resources/pictures is filled\n", name);
      return 1;
    }
    for (int which = 0; which < 3; ++which) {
      benchmark::RegisterBenchmark((kinds[which] + std::string(name)).c_str(), Alone, name, which)
          ->Unit(benchmark::kMicrosecond)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark(("side-by-side/" + std::string(name)).c_str(), SideBySide, name)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(3.0);
  }
  SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Both views must meet the targets: alone (each run by itself, the repetitions in random
  // order) and side by side (interleaved decode by decode).
  bool met = true;
  struct Ratio {
    std::string what;
    double value;
    double target;
  };
  std::vector<Ratio> ratios;
  std::printf("\nMedian CPU time per decode alone (page faults per decode), and the ratios alone | side by side:\n");
  std::printf("%-8s %18s %18s %18s %21s %21s\n", "picture", "follow-up", "floor", "qt", "follow/floor", "follow/qt");
  for (const char* name : kPictures) {
    const auto followUp = reporter.find(std::string("follow-up/") + name);
    const auto floor = reporter.find(std::string("floor/") + name);
    const auto qt = reporter.find(std::string("qt/") + name);
    const auto sideBySide = reporter.find(std::string("side-by-side/") + name);
    if (!followUp || !floor || !qt || !sideBySide) {
      std::printf("%-8s (not all measured: filtered out or failed)\n", name);
      met = false;
      continue;
    }
    const double toFloor = followUp->cpu / floor->cpu;
    const double toQt = followUp->cpu / qt->cpu;
    const bool ok = toFloor <= 1.15 && toQt <= 1.0 && sideBySide->toFloor <= 1.15 && sideBySide->toQt <= 1.0;
    met = met && ok;
    const auto cell = [](const Measured& m) {
      char text[32];
      std::snprintf(text, sizeof text, "%8.1f us (%4.1f)", m.cpu, m.faults);
      return std::string(text);
    };
    std::printf("%-8s %18s %18s %18s %10.3f | %8.3f %10.3f | %8.3f   %s\n", name, cell(*followUp).c_str(),
                cell(*floor).c_str(), cell(*qt).c_str(), toFloor, sideBySide->toFloor, toQt, sideBySide->toQt,
                ok ? "met" : "MISSED");
    ratios.push_back({std::string(name) + " follow-up / floor, alone", toFloor, 1.15});
    ratios.push_back({std::string(name) + " follow-up / floor, side by side", sideBySide->toFloor, 1.15});
    ratios.push_back({std::string(name) + " follow-up / qt, alone", toQt, 1.0});
    ratios.push_back({std::string(name) + " follow-up / qt, side by side", sideBySide->toQt, 1.0});
  }
  std::printf("targets: follow/floor <= 1.15, follow/qt <= 1.00\n");
  for (const Ratio& ratio : ratios)
    std::printf("ratio %s = %.2f (target: at most %.2f)%s\n", ratio.what.c_str(), ratio.value, ratio.target,
                ratio.value <= ratio.target ? "" : " MISSED");
  return met ? 0 : 2;
}
