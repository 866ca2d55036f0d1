// What a pick in the car or race box costs for its preview picture, against two peers measured
// in the same run:
//   follow-up  LoadJpegResource(name): find, decode at the stored size (the preview's, 193 × 150).
//   floor      libjpeg-turbo's bare decode of the same bytes into a fresh buffer.
//   qt         QImageReader on a QBuffer: Qt's own decode of the same bytes into a QImage.
// Targets: follow-up at most 1.15 × floor and no slower than qt.
//
// The machines are shared and their speed drifts by as much as the margins asked for, so each
// iteration runs all three one after the other in random order, each timed on the thread's CPU
// clock, and the ratios are those of the three medians. The allocator is told to keep freed
// memory, so that no decode pays for fresh pages another one returned; first_decode measures the
// fresh-memory case.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "editor/main_window_layout.h"
#include "full_size_decode.h"
#include "pictures/preview_picture.h"
#include "platform/named_resources.h"

namespace {

const char* const kPictures[] = {"RACE05", "CAR05"};
const char* const kContenders[] = {"follow-up", "floor", "qt"};
constexpr double kFloorTarget = 1.15;
constexpr double kQtTarget = 1.0;

// The medians of the last run of each picture's benchmark, in microseconds, by contender.
std::map<std::string, std::array<double, 3>> g_medians;

QImage QtReference(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  return reader.read();
}

void Run(int contender, const char* name, std::span<const std::uint8_t> jpeg, const QByteArray& bytes) {
  if (contender == 0) {
    const std::optional<sw2::PreviewPicture> picture = sw2::LoadJpegResource(name);
    benchmark::DoNotOptimize(picture->pixels.data());
  } else if (contender == 1) {
    const auto pixels = DecodeFullSize(jpeg);
    benchmark::DoNotOptimize(pixels.get());
  } else {
    const QImage image = QtReference(bytes);
    benchmark::DoNotOptimize(image.constBits());
  }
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

void SideBySide(benchmark::State& state, const char* name) {
  const std::span<const std::uint8_t> jpeg = sw2::FindResource("JPEG", name);
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(jpeg.data()), static_cast<qsizetype>(jpeg.size()));
  if (QtReference(bytes).size() != QSize(sw2::layout::kPreviewWidth, sw2::layout::kPreviewHeight)) {
    state.SkipWithError("Qt could not read the picture at the preview's size");
    return;
  }
  std::array<std::vector<double>, 3> micros;
  std::array<int, 3> order = {0, 1, 2};
  std::minstd_rand shuffler(20240501);
  for (auto _ : state) {
    std::shuffle(order.begin(), order.end(), shuffler);
    for (const int contender : order) {
      const double before = ThreadCpuMicroseconds();
      Run(contender, name, jpeg, bytes);
      micros[static_cast<std::size_t>(contender)].push_back(ThreadCpuMicroseconds() - before);
    }
  }
  std::array<double, 3>& medians = g_medians[name];
  for (std::size_t i = 0; i < 3; ++i) {
    medians[i] = Median(micros[i]);
    state.counters[std::string(kContenders[i]) + " us"] = medians[i];
  }
}

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // QImageReader finds its JPEG plugin without an application object and needs no display.
  benchmark::Initialize(&argc, argv);
  for (const char* name : kPictures) {
    if (!sw2::HasResource("JPEG", name)) {
      std::fprintf(stderr, "picture_bench: %s is not carried; build after resources/pictures is filled\n", name);
      return 1;
    }
    benchmark::RegisterBenchmark(("side-by-side/" + std::string(name)).c_str(), SideBySide, name)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(3.0);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  bool met = true;
  const auto printRatio = [&met](const std::string& what, double ratio, double target) {
    std::printf("ratio %s = %.2f (target: at most %.2f)%s\n", what.c_str(), ratio, target,
                ratio <= target ? "" : " MISSED");
    met = met && ratio <= target;
  };
  std::printf("\nMedian CPU time per decode, side by side:\n");
  for (const char* name : kPictures) {
    const auto found = g_medians.find(name);
    if (found == g_medians.end()) {
      std::printf("%-8s not measured (filtered out or failed)\n", name);
      met = false;
      continue;
    }
    const auto& [followUp, floor, qt] = found->second;
    std::printf("%-8s follow-up %8.1f us   floor %8.1f us   qt %8.1f us\n", name, followUp, floor, qt);
    printRatio(std::string(name) + " follow-up / floor", followUp / floor, kFloorTarget);
    printRatio(std::string(name) + " follow-up / qt", followUp / qt, kQtTarget);
  }
  return met ? 0 : 2;
}
