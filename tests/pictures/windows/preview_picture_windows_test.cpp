// The preview pictures decoded by Windows' own decoder (WIC): the program's pictures at the
// preview area's size, as on Linux, damaged data refused with the decoder's error, and the
// scaling by WIC for the Win32 window on screens of more than 96 dpi.
#include "pictures/preview_picture.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
// windows.h names FindResourceA so; ours is sw2::FindResource.
#undef FindResource

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "editor/main_window_layout.h"
#include "pictures/windows/wic_scaling.h"
#include "platform/errors.h"
#include "platform/named_resources.h"

namespace sw2 {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Key(int number) {
  char key[8];
  std::snprintf(key, sizeof key, "%02d", number);
  return key;
}

// Every pixel keeps X = 0xFF, so the window can blit the pixels as they are.
void ExpectWellFormed(const PreviewPicture& picture, int width, int height) {
  EXPECT_EQ(picture.width, width);
  EXPECT_EQ(picture.height, height);
  ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  EXPECT_TRUE(std::all_of(picture.pixels.begin(), picture.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; }));
}

std::array<double, 3> AverageColour(const PreviewPicture& picture) {
  std::array<double, 3> sum{};
  for (const std::uint32_t pixel : picture.pixels)
    for (int c = 0; c < 3; ++c) sum[c] += (pixel >> (16 - 8 * c)) & 0xFF;
  for (double& s : sum) s /= static_cast<double>(picture.pixels.size());
  return sum;
}

// All 92 pictures the boxes ask for, each at the preview area's size (the size they are
// stored in) and each one picture rather than one colour.
TEST(WicPreviewPicture, EveryCarriedPictureIsAtThePreviewSize) {
  std::vector<std::string> names;
  for (int car = 0; car <= 52; ++car)
    if (car != 39) names.push_back("Car" + Key(car));  // car 39 has no picture
  for (int race = 0; race < 40; ++race) names.push_back("Race" + Key(race));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::optional<PreviewPicture> picture = LoadJpegResource(name);
    ASSERT_TRUE(picture.has_value()) << "not carried";
    ExpectWellFormed(*picture, layout::kPreviewWidth, layout::kPreviewHeight);
    EXPECT_NE(std::count(picture->pixels.begin(), picture->pixels.end(), picture->pixels.front()),
              static_cast<std::ptrdiff_t>(picture->pixels.size()))
        << "a picture of one colour";
  }
  EXPECT_FALSE(LoadJpegResource("Car39").has_value());
  EXPECT_FALSE(LoadJpegResource("Race-1").has_value());
}

// The Win32 window at 144 dpi shows a picture at its panel's inside, 290 × 226, scaled by WIC:
// every pixel opaque, the colours where they were and as much of each as before; at the
// picture's own size it stays as it is.
TEST(WicPreviewPicture, ScaledPictureKeepsItsColoursInPlace) {
  PreviewPicture halves;
  halves.width = layout::kPreviewWidth;
  halves.height = layout::kPreviewHeight;
  for (int y = 0; y < halves.height; ++y)
    for (int x = 0; x < halves.width; ++x) halves.pixels.push_back(x < halves.width / 2 ? 0xFFC02010u : 0xFF1040E0u);
  const PreviewPicture scaled = ScaleWithWic(halves, 290, 226);
  ExpectWellFormed(scaled, 290, 226);
  const auto expectColourAt = [&scaled](int x, int y, std::uint32_t colour) {
    const std::uint32_t pixel = scaled.pixels[static_cast<std::size_t>(y) * 290 + static_cast<std::size_t>(x)];
    for (const int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((colour >> shift) & 0xFF), 2)
          << x << "," << y << " bits " << shift;
  };
  for (const int y : {0, 113, 225}) {
    expectColourAt(0, y, 0xC02010u);
    expectColourAt(100, y, 0xC02010u);
    expectColourAt(190, y, 0x1040E0u);
    expectColourAt(289, y, 0x1040E0u);
  }

  const PreviewPicture race = *LoadJpegResource("RACE05");
  const auto raceAverage = AverageColour(race);
  const auto scaledAverage = AverageColour(ScaleWithWic(race, 290, 226));
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(scaledAverage[c], raceAverage[c], 2.5) << "channel " << "RGB"[c];
  EXPECT_TRUE(ScaleWithWic(race, race.width, race.height).pixels == race.pixels);
}

// Damaged data is an error with the decoder's code in its text, never a crash and never a
// half-grey picture; the next decode works as before.
TEST(WicPreviewPicture, DamagedPictureRaisesJpegErrorAndTheProgramGoesOn) {
  const std::span<const std::uint8_t> race = FindResource("JPEG", "RACE05");
  const Bytes original(race.begin(), race.end());
  const std::size_t size = original.size();
  struct Damaged {
    std::string what;
    Bytes bytes;
    bool cutOff;  // refused before WIC sees it, as WIC on Windows would fill the rest with grey
  };
  std::vector<Damaged> cases = {
      {"empty", {}, true},
      {"cut after 10 bytes", Bytes(original.begin(), original.begin() + 10), true},
      {"cut in half", Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(size / 2)), true},
      {"end marker missing", Bytes(original.begin(), original.end() - 2), true},
      {"no start marker", original, false},
      {"not a picture at all", Bytes(1000, 0x42), false},
  };
  cases[4].bytes[1] = 0x00;
  for (const Damaged& damaged : cases) {
    SCOPED_TRACE(damaged.what);
    try {
      DecodeJpeg(damaged.bytes);
      ADD_FAILURE() << "decoded without an error";
    } catch (const JpegError& e) {
      EXPECT_TRUE(std::regex_match(e.what(), std::regex("JPEG error #-?[1-9][0-9]*"))) << e.what();
      EXPECT_NE(e.code(), 0);
      if (damaged.cutOff) {
        EXPECT_EQ(static_cast<unsigned>(e.code()), 0x88982F70u) << "WINCODEC_ERR_BADSTREAMDATA";
      }
    }
  }
  ExpectWellFormed(DecodeJpeg(original), 193, 150);
  // Zero bytes after the end marker, as some writers pad a file, are no damage.
  Bytes padded = original;
  padded.insert(padded.end(), 16, 0x00);
  ExpectWellFormed(DecodeJpeg(padded), 193, 150);
}

// COM is set up by a thread of its own: threads that decode at the same moment each get their
// own picture, and a caller's thread is left without COM, free to set it up as its window needs.
TEST(WicPreviewPicture, DecodesForAnyThreadWithoutSettingUpCOMOnIt) {
  const PreviewPicture race = *LoadJpegResource("RACE05");
  const PreviewPicture car = *LoadJpegResource("CAR05");
  std::vector<std::optional<PreviewPicture>> pictures(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    threads.emplace_back([&pictures, i] { pictures[i] = LoadJpegResource(i % 2 ? "CAR05" : "RACE05"); });
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    ASSERT_TRUE(pictures[i].has_value());
    EXPECT_TRUE(pictures[i]->pixels == (i % 2 ? car : race).pixels) << "picture " << i;
  }
  // S_OK, not S_FALSE: nothing had set up COM on this thread before.
  EXPECT_EQ(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  ::CoUninitialize();
}

}  // namespace
}  // namespace sw2
