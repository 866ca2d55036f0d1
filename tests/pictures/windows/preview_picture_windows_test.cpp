// The preview pictures decoded by Windows' own decoder (WIC): the program's pictures at the
// preview area's size, as on Linux, and damaged data refused with the decoder's error.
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

// All 92 pictures the boxes ask for, each to the preview area, and each one picture rather
// than one colour; the average colour is that of the whole picture decoded at its own size.
TEST(WicPreviewPicture, EveryCarriedPictureFitsThePreviewArea) {
  std::vector<std::string> names;
  for (int car = 0; car <= 52; ++car)
    if (car != 39) names.push_back("Car" + Key(car));  // car 39 has no picture
  for (int race = 0; race < 40; ++race) names.push_back("Race" + Key(race));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::optional<PreviewPicture> picture = LoadJpegResource(name, kPreviewWidth, kPreviewHeight);
    ASSERT_TRUE(picture.has_value()) << "not carried";
    ExpectWellFormed(*picture, 193, 150);
    EXPECT_NE(std::count(picture->pixels.begin(), picture->pixels.end(), picture->pixels.front()),
              static_cast<std::ptrdiff_t>(picture->pixels.size()))
        << "a picture of one colour";
  }
  // A race picture is drawn at the area's size and copied out as it is, a car picture enlarged;
  // CAR30 is one of the two 191 pixels wide. Each keeps the colours of a larger decode.
  for (const auto& [name, width, height] : {std::tuple{"RACE05", 640, 480}, {"CAR05", 192, 128}, {"CAR30", 191, 128}}) {
    SCOPED_TRACE(name);
    const PreviewPicture full = DecodeJpegToArea(FindResource("JPEG", name), width, height);
    const PreviewPicture scaled = *LoadJpegResource(name, kPreviewWidth, kPreviewHeight);
    const auto fullAverage = AverageColour(full);
    const auto scaledAverage = AverageColour(scaled);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(scaledAverage[c], fullAverage[c], 2.5) << "channel " << "RGB"[c];
  }
  EXPECT_FALSE(LoadJpegResource("Car39", kPreviewWidth, kPreviewHeight).has_value());
  EXPECT_FALSE(LoadJpegResource("Race-1", kPreviewWidth, kPreviewHeight).has_value());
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
      DecodeJpegToArea(damaged.bytes, kPreviewWidth, kPreviewHeight);
      ADD_FAILURE() << "decoded without an error";
    } catch (const JpegError& e) {
      EXPECT_TRUE(std::regex_match(e.what(), std::regex("JPEG error #-?[1-9][0-9]*"))) << e.what();
      EXPECT_NE(e.code(), 0);
      if (damaged.cutOff) {
        EXPECT_EQ(static_cast<unsigned>(e.code()), 0x88982F70u) << "WINCODEC_ERR_BADSTREAMDATA";
      }
    }
  }
  ExpectWellFormed(DecodeJpegToArea(original, kPreviewWidth, kPreviewHeight), 193, 150);
  // Zero bytes after the end marker, as some writers pad a file, are no damage.
  Bytes padded = original;
  padded.insert(padded.end(), 16, 0x00);
  ExpectWellFormed(DecodeJpegToArea(padded, kPreviewWidth, kPreviewHeight), 193, 150);
}

// COM is set up by a thread of its own: threads that decode at the same moment each get their
// own picture, and a caller's thread is left without COM, free to set it up as its window needs.
TEST(WicPreviewPicture, DecodesForAnyThreadWithoutSettingUpCOMOnIt) {
  const PreviewPicture race = *LoadJpegResource("RACE05", kPreviewWidth, kPreviewHeight);
  const PreviewPicture car = *LoadJpegResource("CAR05", kPreviewWidth, kPreviewHeight);
  std::vector<std::optional<PreviewPicture>> pictures(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    threads.emplace_back([&pictures, i] { pictures[i] = LoadJpegResource(i % 2 ? "CAR05" : "RACE05", kPreviewWidth, kPreviewHeight); });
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
