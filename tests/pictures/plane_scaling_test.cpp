// Resizing one plane of samples: the plain arithmetic at every size and on each path, and
// what the span of a halved plane changes.
#include "pictures/plane_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pictures/picture_scaling.h"

namespace sw2 {
namespace {

using Samples = std::vector<std::uint8_t>;

struct PlaneCase {
  int sourceWidth;
  int sourceHeight;
  double spanWidth;
  double spanHeight;
  int targetWidth;
  int targetHeight;
};

// Every target row, made as soon as the scaler says it can be; fails if it never says so.
Samples Scale(const Samples& source, const PlaneCase& c, int keptRows = 0) {
  PlaneScaler scaler(c.sourceWidth, c.sourceHeight, c.spanWidth, c.spanHeight, c.targetWidth, c.targetHeight,
                     keptRows);
  Samples target(static_cast<std::size_t>(c.targetWidth) * static_cast<std::size_t>(c.targetHeight));
  Samples row(static_cast<std::size_t>(c.sourceWidth) + PlaneScaler::kRowPadding, 0xAB);
  int made = 0;
  for (int y = 0; y < c.sourceHeight; ++y) {
    std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(y) * c.sourceWidth, c.sourceWidth, row.begin());
    scaler.AddRow(row.data());
    for (; made < c.targetHeight && scaler.HasRowsFor(made); ++made) {
      scaler.MakeRow(made, target.data() + static_cast<std::size_t>(made) * static_cast<std::size_t>(c.targetWidth));
    }
  }
  EXPECT_EQ(made, c.targetHeight) << "target rows never made";
  return target;
}

// Along the width first, rounded to 8 bits, then along the height, one sample at a time.
Samples ReferenceScale(const Samples& source, const PlaneCase& c) {
  const AxisResampler columns(c.sourceWidth, c.targetWidth, c.spanWidth);
  const AxisResampler rows(c.sourceHeight, c.targetHeight, c.spanHeight);
  const auto weighted = [](const AxisResampler& axis, int t, auto sampleAt) {
    unsigned sum = 1u << (AxisResampler::kWeightBits - 1);
    for (int k = 0; k < axis.count(t); ++k) sum += sampleAt(axis.first(t) + k) * axis.weights(t)[k];
    return static_cast<std::uint8_t>(sum >> AxisResampler::kWeightBits);
  };
  Samples across(static_cast<std::size_t>(c.targetWidth) * static_cast<std::size_t>(c.sourceHeight));
  for (int y = 0; y < c.sourceHeight; ++y) {
    for (int x = 0; x < c.targetWidth; ++x) {
      across[static_cast<std::size_t>(y * c.targetWidth + x)] =
          weighted(columns, x, [&](int s) { return source[static_cast<std::size_t>(y * c.sourceWidth + s)]; });
    }
  }
  Samples target(static_cast<std::size_t>(c.targetWidth) * static_cast<std::size_t>(c.targetHeight));
  for (int y = 0; y < c.targetHeight; ++y) {
    for (int x = 0; x < c.targetWidth; ++x) {
      target[static_cast<std::size_t>(y * c.targetWidth + x)] =
          weighted(rows, y, [&](int s) { return across[static_cast<std::size_t>(s * c.targetWidth + x)]; });
    }
  }
  return target;
}

TEST(PlaneScaler, MatchesThePlainArithmeticAtEverySize) {
  // The preview's luma and colour planes (even and odd picture sizes), rows narrower and
  // wider than one vector, a whole number of vectors, and shrinking, which takes the plain
  // path along the width and sums of more than two rows along the height.
  const PlaneCase cases[] = {
      {192, 128, 0, 0, 193, 150},      {96, 64, 0, 0, 193, 150},    {96, 64, 95.5, 63.5, 193, 150},
      {191, 128, 0, 0, 193, 150},      {7, 5, 0, 0, 15, 9},         {7, 5, 6.5, 4.5, 20, 16},
      {1, 1, 0, 0, 17, 2},             {16, 3, 0, 0, 16, 7},        {33, 20, 0, 0, 64, 21},
      {240, 180, 0, 0, 193, 150},      {100, 80, 99.5, 0, 31, 19},
  };
  std::uint32_t seed = 777;
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + " spanning " +
                 std::to_string(c.spanWidth) + "x" + std::to_string(c.spanHeight) + " to " +
                 std::to_string(c.targetWidth) + "x" + std::to_string(c.targetHeight));
    Samples source(static_cast<std::size_t>(c.sourceWidth) * static_cast<std::size_t>(c.sourceHeight));
    for (std::uint8_t& sample : source) {
      seed = seed * 1664525u + 1013904223u;
      sample = static_cast<std::uint8_t>(seed >> 24);
    }
    const Samples expected = ReferenceScale(source, c);
    // All rows kept, and only as many as one target row draws from.
    const int fewest = AxisResampler(c.sourceHeight, c.targetHeight, c.spanHeight).maxTaps();
    for (const int keptRows : {0, fewest}) {
      const Samples actual = Scale(source, c, keptRows);
      std::size_t differing = 0;
      for (std::size_t i = 0; i < actual.size(); ++i) differing += actual[i] != expected[i];
      EXPECT_EQ(differing, 0u) << "samples that differ, keeping " << keptRows << " rows";
    }
  }
}

TEST(PlaneScaler, KnownAnswersWithAndWithoutASpan) {
  // Doubling interpolates between sample centres and holds the ends; over a span of 1.5
  // samples the second stands for half its width, so three targets reach only its middle.
  // The 20-sample rows go through the vector path, the short ones through the plain one.
  struct RowCase {
    Samples source;
    double span;
    int targetWidth;
    Samples expected;
  };
  const RowCase cases[] = {
      {{0, 255}, 0, 4, {0, 64, 191, 255}},
      {{0, 255}, 1.5, 3, {0, 64, 191}},
      {Samples(10, 0), 0, 20, Samples(20, 0)},
      {{0, 255, 0, 255, 0, 255, 0, 255, 0, 255}, 0, 20,
       {0, 64, 191, 191, 64, 64, 191, 191, 64, 64, 191, 191, 64, 64, 191, 191, 64, 64, 191, 255}},
  };
  for (const RowCase& c : cases) {
    const int width = static_cast<int>(c.source.size());
    SCOPED_TRACE(testing::PrintToString(c.source) + " to " + std::to_string(c.targetWidth));
    EXPECT_EQ(Scale(c.source, {width, 1, c.span, 0, c.targetWidth, 1}), c.expected) << "along the width";
    EXPECT_EQ(Scale(c.source, {1, width, 0, c.span, 1, c.targetWidth}), c.expected) << "down a column";
  }
}

TEST(PlaneScaler, RefusesATargetRowWhoseSourceRowsItDoesNotHold) {
  // 4 rows to 8: target row 0 draws from row 0, row 3 from rows 1 and 2.
  PlaneScaler scaler(20, 4, 0, 0, 20, 8, 2);
  const Samples row(20 + PlaneScaler::kRowPadding, 9);
  std::vector<std::uint8_t> out(20);
  scaler.AddRow(row.data());
  EXPECT_FALSE(scaler.HasRowsFor(3));
  EXPECT_THROW(scaler.MakeRow(3, out.data()), std::logic_error) << "not added yet";
  scaler.AddRow(row.data());
  scaler.AddRow(row.data());
  EXPECT_THROW(scaler.MakeRow(0, out.data()), std::logic_error) << "dropped already";
  scaler.MakeRow(3, out.data());
  EXPECT_EQ(out, std::vector<std::uint8_t>(20, 9));
}

}  // namespace
}  // namespace sw2
