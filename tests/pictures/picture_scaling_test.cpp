// Smooth resizing of B, G, R, X pixels: weights, known answers for the two filters, and
// what must hold at any size.
#include "pictures/picture_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sw2 {
namespace {

using Pixels = std::vector<std::uint8_t>;

// One grey level per pixel, in all three colour channels; X left at 0 so that the scaler
// must set it.
Pixels GreyRow(const std::vector<int>& levels) {
  Pixels pixels;
  for (const int level : levels) {
    const auto v = static_cast<std::uint8_t>(level);
    pixels.insert(pixels.end(), {v, v, v, 0});
  }
  return pixels;
}

std::vector<int> Levels(const Pixels& pixels, int channel) {
  std::vector<int> levels;
  for (std::size_t i = static_cast<std::size_t>(channel); i < pixels.size(); i += 4) levels.push_back(pixels[i]);
  return levels;
}

Pixels Scale(const Pixels& source, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
  Pixels target(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight) * 4, 0);
  ScalePicture(source.data(), sourceWidth, sourceHeight, static_cast<std::size_t>(sourceWidth) * 4, target.data(),
               targetWidth, targetHeight);
  return target;
}

TEST(AxisResampler, WeightsOfEveryTargetAddUpToOneAndStayInside) {
  for (const int sourceSize : {1, 2, 3, 7, 128, 150, 180, 191, 192, 193, 240, 480, 640}) {
    for (const int targetSize : {1, 2, 5, 128, 149, 150, 151, 193, 640, 1000}) {
      SCOPED_TRACE(std::to_string(sourceSize) + " to " + std::to_string(targetSize));
      const AxisResampler axis(sourceSize, targetSize);
      ASSERT_EQ(axis.targetSize(), targetSize);
      int previousFirst = 0;
      for (int t = 0; t < targetSize; ++t) {
        ASSERT_GE(axis.count(t), 1);
        ASSERT_LE(axis.count(t), axis.maxTaps());
        ASSERT_GE(axis.first(t), previousFirst) << "target " << t << " reaches back";
        ASSERT_LE(axis.first(t) + axis.count(t), sourceSize) << "target " << t;
        std::uint32_t sum = 0;
        for (int k = 0; k < axis.count(t); ++k) sum += axis.weights(t)[k];
        ASSERT_EQ(sum, 1u << AxisResampler::kWeightBits) << "target " << t;
        for (int k = axis.count(t); k < axis.maxTaps(); ++k) ASSERT_EQ(axis.weights(t)[k], 0) << "target " << t;
        previousFirst = axis.first(t);
      }
    }
  }
}

TEST(ScalePicture, KnownAnswersAlongARow) {
  struct RowCase {
    std::vector<int> source;
    int targetWidth;
    std::vector<int> expected;
  };
  const RowCase cases[] = {
      // Same size: untouched.
      {{0, 17, 255, 128}, 4, {0, 17, 255, 128}},
      // Halving averages pairs (the sum 0 + 255 rounds up).
      {{0, 255, 10, 20, 100, 100}, 3, {128, 15, 100}},
      // Two targets over three sources: each covers one and a half of them.
      {{0, 90, 180}, 2, {30, 150}},
      // One target averages everything.
      {{10, 20, 30, 40}, 1, {25}},
      // Doubling interpolates between pixel centres and holds the ends.
      {{0, 255}, 4, {0, 64, 191, 255}},
      {{100}, 3, {100, 100, 100}},
  };
  for (const RowCase& c : cases) {
    const int width = static_cast<int>(c.source.size());
    SCOPED_TRACE(testing::PrintToString(c.source) + " to " + std::to_string(c.targetWidth));
    const Pixels across = Scale(GreyRow(c.source), width, 1, c.targetWidth, 1);
    EXPECT_EQ(Levels(across, 0), c.expected);
    EXPECT_EQ(Levels(across, 3), std::vector<int>(c.expected.size(), 0xFF)) << "X byte";
    // Down a column the answer is the same.
    const Pixels down = Scale(GreyRow(c.source), 1, width, 1, c.targetWidth);
    EXPECT_EQ(Levels(down, 1), c.expected);
    EXPECT_EQ(Levels(down, 3), std::vector<int>(c.expected.size(), 0xFF)) << "X byte";
  }
}

TEST(ScalePicture, ChannelsStaySeparateAndSidesStayPut) {
  // Left column blue, right column red, in B, G, R, X order; two rows, top green-tinted.
  const Pixels source = {255, 40, 0, 0, 0, 40, 255, 0,  //
                         255, 0, 0, 0, 0, 0, 255, 0};
  const Pixels target = Scale(source, 2, 2, 6, 4);
  // Outer columns keep their colour; the top row keeps its green, the bottom row has none.
  EXPECT_EQ(Pixels(target.begin(), target.begin() + 4), (Pixels{255, 40, 0, 0xFF}));
  EXPECT_EQ(Pixels(target.begin() + 20, target.begin() + 24), (Pixels{0, 40, 255, 0xFF}));
  EXPECT_EQ(Pixels(target.end() - 24, target.end() - 20), (Pixels{255, 0, 0, 0xFF}));
  EXPECT_EQ(Pixels(target.end() - 4, target.end()), (Pixels{0, 0, 255, 0xFF}));
}

TEST(ScalePicture, SourceStrideSkipsThePadding) {
  // Two pixels per row, rows 12 bytes apart: the third pixel slot is padding that must
  // not leak into the result.
  const Pixels source = {10, 10, 10, 0, 20, 20, 20, 0, 255, 255, 255, 255,  //
                         30, 30, 30, 0, 40, 40, 40, 0, 255, 255, 255, 255};
  Pixels target(4, 0);
  ScalePicture(source.data(), 2, 2, 12, target.data(), 1, 1);
  EXPECT_EQ(target, (Pixels{25, 25, 25, 0xFF}));
}

// The plain arithmetic the scaler promises, one pixel and channel at a time: along the width
// first, rounded to 8 bits, then along the height.
Pixels ReferenceScale(const Pixels& source, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
  const AxisResampler columns(sourceWidth, targetWidth);
  const AxisResampler rows(sourceHeight, targetHeight);
  const int bits = AxisResampler::kWeightBits;
  Pixels across(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(sourceHeight) * 4);
  for (int y = 0; y < sourceHeight; ++y) {
    for (int x = 0; x < targetWidth; ++x) {
      for (int c = 0; c < 3; ++c) {
        unsigned sum = 0;
        for (int k = 0; k < columns.count(x); ++k) {
          sum += source[(static_cast<std::size_t>(y) * sourceWidth + columns.first(x) + k) * 4 + c] * columns.weights(x)[k];
        }
        across[(static_cast<std::size_t>(y) * targetWidth + x) * 4 + c] = static_cast<std::uint8_t>((sum + (1u << (bits - 1))) >> bits);
      }
    }
  }
  Pixels target(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight) * 4, 0xFF);
  for (int y = 0; y < targetHeight; ++y) {
    for (int x = 0; x < targetWidth; ++x) {
      for (int c = 0; c < 3; ++c) {
        unsigned sum = 0;
        for (int k = 0; k < rows.count(y); ++k) {
          sum += across[(static_cast<std::size_t>(rows.first(y) + k) * targetWidth + x) * 4 + c] * rows.weights(y)[k];
        }
        target[(static_cast<std::size_t>(y) * targetWidth + x) * 4 + c] = static_cast<std::uint8_t>((sum + (1u << (bits - 1))) >> bits);
      }
    }
  }
  return target;
}

TEST(ScalePicture, MatchesThePlainArithmeticAtEverySize) {
  // Sizes that take each way through the scaler: vector and plain row paths, odd and even
  // widths, one to four taps and many, rows kept, dropped and repeated.
  const std::pair<int, int> sizes[] = {{192, 128}, {191, 127}, {240, 180}, {193, 150}, {640, 480},
                                       {80, 60},   {7, 5},     {1, 1},     {2, 3},     {385, 299}};
  const std::pair<int, int> targets[] = {{193, 150}, {192, 128}, {1, 1}, {3, 2}, {97, 301}};
  std::uint32_t seed = 12345;
  for (const auto& [sourceWidth, sourceHeight] : sizes) {
    Pixels source(static_cast<std::size_t>(sourceWidth) * static_cast<std::size_t>(sourceHeight) * 4);
    for (std::uint8_t& byte : source) {
      seed = seed * 1664525u + 1013904223u;
      byte = static_cast<std::uint8_t>(seed >> 24);
    }
    for (const auto& [targetWidth, targetHeight] : targets) {
      SCOPED_TRACE(std::to_string(sourceWidth) + "x" + std::to_string(sourceHeight) + " to " +
                   std::to_string(targetWidth) + "x" + std::to_string(targetHeight));
      const Pixels expected = ReferenceScale(source, sourceWidth, sourceHeight, targetWidth, targetHeight);
      const Pixels actual = Scale(source, sourceWidth, sourceHeight, targetWidth, targetHeight);
      ASSERT_EQ(actual.size(), expected.size());
      std::size_t differing = 0;
      for (std::size_t i = 0; i < actual.size(); ++i) differing += actual[i] != expected[i];
      EXPECT_EQ(differing, 0u) << "bytes that differ";
    }
  }
}

}  // namespace
}  // namespace sw2
