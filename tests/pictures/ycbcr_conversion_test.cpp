// YCbCr to 0xFFRRGGBB: against the formula worked out exactly, greys unchanged, and the same
// pixels whatever the row's width.
#include "pictures/ycbcr_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sw2 {
namespace {

// The three planes grow only through add, one sample each, so they stay equally long and width()
// may read the luma plane alone. Convert uses one offset into all three and relies on that.
struct Planes {
  std::vector<std::uint8_t> luma, blue, red;
  void add(int y, int cb, int cr) {
    luma.push_back(static_cast<std::uint8_t>(y));
    blue.push_back(static_cast<std::uint8_t>(cb));
    red.push_back(static_cast<std::uint8_t>(cr));
  }
  int width() const { return static_cast<int>(luma.size()); }
};

// Converts `width` pixels starting at `from`. Nothing checks the range, so the caller keeps from +
// width within planes.width(). One element more than the row holds a marker value that must
// survive the call; it is dropped before the row is returned.
std::vector<std::uint32_t> Convert(const Planes& planes, int from, int width) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) + 1, 0x12345678);
  YCbCrToBgrx(planes.luma.data() + from, planes.blue.data() + from, planes.red.data() + from, out.data(), width);
  EXPECT_EQ(out.back(), 0x12345678u) << "wrote past the row";
  out.pop_back();
  return out;
}

// The formula leaves the byte range for many inputs, so the rounded value is clamped: Y 255 with
// Cr 255 gives red 255 + 1.402 * 127, about 433, which becomes 255.
int Exact(double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); }

TEST(YCbCrToBgrx, GivesTheFormulasColoursWithinOneLevel) {
  Planes planes;
  // Both steps divide 255, so the two ends of each range are met: 18 * 16 * 16 = 4608 pixels.
  for (int y = 0; y <= 255; y += 15) {
    for (int cb = 0; cb <= 255; cb += 17) {
      for (int cr = 0; cr <= 255; cr += 17) planes.add(y, cb, cr);
    }
  }
  // These two are in the grid already; they bring the row to 4610 pixels, no multiple of 4, 8 or
  // 16, so it ends in a remainder.
  planes.add(255, 255, 255);
  planes.add(0, 0, 0);
  // The whole set in one row (the vector path) and a pixel at a time (the plain one).
  const std::vector<std::uint32_t> row = Convert(planes, 0, planes.width());
  for (int x = 0; x < planes.width(); ++x) {
    const double y = planes.luma[x], cb = planes.blue[x] - 128.0, cr = planes.red[x] - 128.0;
    const int expected[3] = {Exact(y + 1.402 * cr), Exact(y - 0.344136 * cb - 0.714136 * cr), Exact(y + 1.772 * cb)};
    const std::uint32_t pixel = row[static_cast<std::size_t>(x)];
    const int actual[3] = {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                           static_cast<int>(pixel & 0xFF)};
    SCOPED_TRACE("Y " + std::to_string(planes.luma[x]) + " Cb " + std::to_string(planes.blue[x]) + " Cr " +
                 std::to_string(planes.red[x]));
    ASSERT_EQ(pixel >> 24, 0xFFu);
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(actual[c], expected[c], 1) << "channel " << "RGB"[c];
    ASSERT_EQ(Convert(planes, x, 1).front(), pixel) << "one pixel alone";
  }
}

TEST(YCbCrToBgrx, GreysStayGreyAndEveryWidthGivesTheSamePixels) {
  Planes greys;
  for (int y = 0; y < 256; ++y) greys.add(y, 128, 128);
  const std::vector<std::uint32_t> grey = Convert(greys, 0, greys.width());
  for (int y = 0; y < 256; ++y) {
    const auto level = static_cast<std::uint32_t>(y);
    ASSERT_EQ(grey[static_cast<std::size_t>(y)], 0xFF000000u | level << 16 | level << 8 | level) << y;
  }
  // Rows of every width up to three vectors, from every start: as the whole row has them.
  Planes mixed;
  std::uint32_t seed = 99;
  // The multiplication wraps at 32 bits, and the fixed seed gives the same pixels on each run. The
  // lowest byte is left out, as the low bits of such a generator repeat quickly.
  for (int i = 0; i < 64; ++i) {
    seed = seed * 1664525u + 1013904223u;
    mixed.add(static_cast<int>(seed >> 24), static_cast<int>(seed >> 16 & 0xFF), static_cast<int>(seed >> 8 & 0xFF));
  }
  const std::vector<std::uint32_t> whole = Convert(mixed, 0, mixed.width());
  for (int width = 1; width <= 48; ++width) {
    // Starts go in sevens, an odd step that shifts the alignment each time. For width 48 they are
    // 0, 7 and 14, as 21 + 48 would pass the 64 pixels.
    for (int from = 0; from + width <= mixed.width(); from += 7) {
      const std::vector<std::uint32_t> part = Convert(mixed, from, width);
      ASSERT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + from)) << width << " from " << from;
    }
  }
}

}  // namespace
}  // namespace sw2
