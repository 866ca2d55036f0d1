// Preview pictures: decoded from the carried JPEGs and fitted to the preview area, with
// damaged data raised as JpegError instead of ending the program.
#include "pictures/preview_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "catalogue/catalogue.h"
#include "pictures/picture_scaling.h"
#include "platform/errors.h"
#include "platform/named_resources.h"
#include "util/utils.h"

namespace sw2 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<int, 3>;

// How many luma samples across and down stand for one colour sample.
struct Sampling {
  int across = 2;
  int down = 2;
};

// A picture drawn by `colourAt`, encoded by libjpeg (by default 4:2:0, like the carried ones).
Bytes EncodeJpeg(int width, int height, bool progressive, const std::function<Rgb(int, int)>& colourAt,
                 Sampling sampling = {}) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  info.comp_info[0].h_samp_factor = sampling.across;
  info.comp_info[0].v_samp_factor = sampling.down;
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < width; ++x) {
      const Rgb colour = colourAt(x, static_cast<int>(info.next_scanline));
      for (int c = 0; c < 3; ++c) row[static_cast<std::size_t>(x) * 3 + c] = static_cast<JSAMPLE>(colour[c]);
    }
    JSAMPROW rowPointer = row.data();
    jpeg_write_scanlines(&info, &rowPointer, 1);
  }
  jpeg_finish_compress(&info);
  Bytes bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

// Red, green / blue, white quadrants.
Rgb Quadrants(int x, int y, int width, int height) {
  const bool right = x >= width / 2;
  const bool bottom = y >= height / 2;
  if (!bottom) return right ? Rgb{0, 255, 0} : Rgb{255, 0, 0};
  return right ? Rgb{255, 255, 255} : Rgb{0, 0, 255};
}

Rgb ColourOf(std::uint32_t pixel) {
  return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
}

std::uint32_t PixelAt(const PreviewPicture& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)];
}

void ExpectNear(const Rgb& actual, const Rgb& expected, int tolerance) {
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << "RGB"[c];
  }
}

// What the window relies on: the asked size, and opaque pixels in Format_RGB32.
void ExpectWellFormed(const PreviewPicture& picture, int width, int height) {
  EXPECT_EQ(picture.width, width);
  EXPECT_EQ(picture.height, height);
  ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::size_t transparent = 0;
  for (const std::uint32_t pixel : picture.pixels) transparent += (pixel >> 24) != 0xFF;
  EXPECT_EQ(transparent, 0u) << "pixels whose top byte is not 0xFF";
}

std::array<double, 3> Average(const std::vector<Rgb>& colours) {
  std::array<double, 3> sum{};
  for (const Rgb& colour : colours) {
    for (int c = 0; c < 3; ++c) sum[c] += colour[c];
  }
  for (double& s : sum) s /= static_cast<double>(colours.size());
  return sum;
}

struct FullPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> colours;  // row after row
};

// Every pixel of the picture at full size, by libjpeg's plain decode.
FullPicture DecodeFullSize(std::span<const std::uint8_t> jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * 3);
  FullPicture picture{static_cast<int>(info.output_width), static_cast<int>(info.output_height), {}};
  while (info.output_scanline < info.output_height) {
    JSAMPROW rowPointer = row.data();
    jpeg_read_scanlines(&info, &rowPointer, 1);
    for (std::size_t x = 0; x < info.output_width; ++x) {
      picture.colours.push_back({row[x * 3], row[x * 3 + 1], row[x * 3 + 2]});
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}

int CountCarriedPictures() {
  int count = 0;
  for (int car = 0; car <= 52; ++car) count += HasResource("JPEG", "CAR" + ToUtf8(NumberToKey(car)));
  for (int race = 0; race < 40; ++race) count += HasResource("JPEG", "RACE" + ToUtf8(NumberToKey(race)));
  return count;
}

TEST(LoadJpegResource, EveryPictureTheBoxesAskForFitsThePreviewArea) {
  if (CountCarriedPictures() == 0) GTEST_SKIP() << "no pictures in resources/pictures yet";
  std::vector<std::string> asked;
  const std::vector<std::u16string> cars = LoadCatalogue("Cars");
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const std::optional<CarFollowUp> followUp = FollowSelectedCar(cars[i], static_cast<int>(i));
    ASSERT_TRUE(followUp.has_value());
    EXPECT_EQ(followUp->pictureName.has_value(), i != 39) << i;
    if (followUp->pictureName) asked.push_back(*followUp->pictureName);
  }
  for (const std::u16string& race : LoadCatalogue("Races")) asked.push_back(FollowSelectedRace(race)->pictureName);
  ASSERT_EQ(asked.size(), 92u);

  for (const std::string& name : asked) {
    SCOPED_TRACE(name);
    const std::optional<PreviewPicture> picture = LoadJpegResource(name, kPreviewWidth, kPreviewHeight);
    ASSERT_TRUE(picture.has_value()) << "the box asks for a picture that is not carried";
    ExpectWellFormed(*picture, 193, 150);
    EXPECT_NE(std::count(picture->pixels.begin(), picture->pixels.end(), picture->pixels.front()),
              static_cast<std::ptrdiff_t>(picture->pixels.size()))
        << "a picture of one colour";
  }
}

TEST(LoadJpegResource, PictureNotCarriedGivesNothing) {
  for (const char* name : {"Car9", "Car53", "Car39", "CAR39", "Race-1", "Race40", "Cars", "Races", ""}) {
    EXPECT_FALSE(LoadJpegResource(name, kPreviewWidth, kPreviewHeight).has_value()) << name;
  }
}

TEST(LoadJpegResource, ScaledPictureKeepsTheColoursOfTheFullPicture) {
  // RACE05 is shrunk (decoded at 3/8, then averaged), CAR05 enlarged.
  for (const char* name : {"RACE05", "Car05"}) {
    SCOPED_TRACE(name);
    if (!HasResource("JPEG", name)) GTEST_SKIP() << name << " is not in resources/pictures yet";
    const std::optional<PreviewPicture> picture = LoadJpegResource(name, kPreviewWidth, kPreviewHeight);
    ASSERT_TRUE(picture.has_value());
    ExpectWellFormed(*picture, 193, 150);
    std::vector<Rgb> scaled;
    for (const std::uint32_t pixel : picture->pixels) scaled.push_back(ColourOf(pixel));
    const std::array<double, 3> scaledAverage = Average(scaled);
    const std::array<double, 3> fullAverage = Average(DecodeFullSize(FindResource("JPEG", name)).colours);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(scaledAverage[c], fullAverage[c], 2.5) << "channel " << "RGB"[c];
  }
}

TEST(DecodeJpegToArea, ColoursLandWhereTheyWereDrawn) {
  struct Source {
    const char* what;
    int width;
    int height;
    bool progressive;
    Sampling sampling;
  };
  struct Area {
    int width;
    int height;
  };
  // Areas that shrink (with and without a decoder reduction to finish), keep the size,
  // enlarge, and hit a reduction exactly (80 × 60 is 1/8 of 640 × 480).
  const Area areas[] = {{193, 150}, {80, 60}, {640, 480}, {700, 500}, {100, 300}, {12, 9}};
  // The sampled ones are only enlarged, from their colour planes, which come in rows of blocks
  // of different heights as the planes are sampled. (Shrunk, they are libjpeg's business.)
  const Source sources[] = {{"progressive 640x480", 640, 480, true, {}},
                            {"baseline 640x480", 640, 480, false, {}},
                            {"progressive 192x128", 192, 128, true, {}},
                            {"odd 191x127", 191, 127, true, {}},
                            {"odd 95x63 sampled 4x2", 95, 63, true, {4, 2}},
                            {"odd 95x63 sampled 1x4", 95, 63, false, {1, 4}},
                            {"96x64 sampled 4x1", 96, 64, true, {4, 1}}};
  for (const Source& source : sources) {
    const Bytes jpeg = EncodeJpeg(
        source.width, source.height, source.progressive,
        [&](int x, int y) { return Quadrants(x, y, source.width, source.height); }, source.sampling);
    for (const Area& area : areas) {
      const bool sampledOtherwise = source.sampling.across != 2 || source.sampling.down != 2;
      if (sampledOtherwise && (area.width < source.width || area.height < source.height)) continue;
      SCOPED_TRACE(std::string(source.what) + " to " + std::to_string(area.width) + "x" + std::to_string(area.height));
      const PreviewPicture picture = DecodeJpegToArea(jpeg, area.width, area.height);
      ExpectWellFormed(picture, area.width, area.height);
      // Sample each quadrant at its middle, away from the blurred edges.
      const int left = area.width / 4, right = area.width * 3 / 4, top = area.height / 4, bottom = area.height * 3 / 4;
      ExpectNear(ColourOf(PixelAt(picture, left, top)), {255, 0, 0}, 12);
      ExpectNear(ColourOf(PixelAt(picture, right, top)), {0, 255, 0}, 12);
      ExpectNear(ColourOf(PixelAt(picture, left, bottom)), {0, 0, 255}, 12);
      ExpectNear(ColourOf(PixelAt(picture, right, bottom)), {255, 255, 255}, 12);
    }
  }
}

TEST(DecodeJpegToArea, EnlargedPictureLooksAsTheFullDecodeScaled) {
  // An enlarged picture is scaled before its colours are converted, its colour planes from
  // their own size; it must look as libjpeg's full decode scaled afterwards does. Sharp
  // colour edges differ a little (one enlarging of the colour planes in place of two), smooth
  // colours hardly; a plane scaled off by a sample, or a colour plane swapped, differs
  // everywhere.
  // Colours that change smoothly, in waves across and down, at even and odd sizes, with the
  // colour planes sampled each way libjpeg enlarges smoothly itself (it repeats the samples
  // of the others; those are checked in ColoursLandWhereTheyWereDrawn).
  const auto waves = [](int x, int y) {
    const auto wave = [](double at) { return static_cast<int>(127.5 + 127.5 * std::sin(at)); };
    return Rgb{wave(x / 6.0), wave(y / 5.0 + 1), wave((x + y) / 9.0 + 2)};
  };
  std::vector<std::pair<std::string, Bytes>> pictures;
  for (const auto& [width, height] : {std::pair{96, 64}, {95, 63}}) {
    for (const Sampling sampling : {Sampling{2, 2}, {1, 1}, {2, 1}, {1, 2}}) {
      pictures.emplace_back(std::to_string(width) + "x" + std::to_string(height) + " waves sampled " +
                                std::to_string(sampling.across) + "x" + std::to_string(sampling.down),
                            EncodeJpeg(width, height, true, waves, sampling));
    }
  }
  for (const char* name : {"CAR05", "CAR30"}) {
    if (!HasResource("JPEG", name)) continue;
    const std::span<const std::uint8_t> car = FindResource("JPEG", name);
    pictures.emplace_back(name, Bytes(car.begin(), car.end()));
  }
  for (const auto& [what, jpeg] : pictures) {
    SCOPED_TRACE(what);
    const FullPicture full = DecodeFullSize(jpeg);
    std::vector<std::uint8_t> fullPixels;
    for (const Rgb& colour : full.colours) {
      fullPixels.insert(fullPixels.end(), {static_cast<std::uint8_t>(colour[2]), static_cast<std::uint8_t>(colour[1]),
                                           static_cast<std::uint8_t>(colour[0]), 0xFF});
    }
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(kPreviewWidth) * kPreviewHeight * 4);
    ScalePicture(fullPixels.data(), full.width, full.height, static_cast<std::size_t>(full.width) * 4, expected.data(),
                 kPreviewWidth, kPreviewHeight);

    const PreviewPicture picture = DecodeJpegToArea(jpeg, kPreviewWidth, kPreviewHeight);
    ExpectWellFormed(picture, kPreviewWidth, kPreviewHeight);
    const auto* actual = reinterpret_cast<const std::uint8_t*>(picture.pixels.data());
    double difference = 0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (i % 4 == 3) continue;
      const int d = std::abs(actual[i] - expected[i]);
      difference += d;
      far += d > 12;
    }
    const double values = static_cast<double>(expected.size()) * 3 / 4;
    EXPECT_LT(difference / values, 1.0) << "mean difference per colour value";
    EXPECT_LT(static_cast<double>(far) / values, 0.01) << "share of colour values more than 12 levels off";
  }
}

TEST(DecodeJpegToArea, PlainPictureStaysPlainAtAnySize) {
  const Bytes jpeg = EncodeJpeg(640, 480, true, [](int, int) { return Rgb{200, 120, 40}; });
  const std::uint32_t full = DecodeJpegToArea(jpeg, 640, 480).pixels.front();
  ExpectNear(ColourOf(full), {200, 120, 40}, 2);
  for (const auto& [width, height] : {std::pair{193, 150}, {1, 1}, {239, 179}, {641, 481}, {1000, 20}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const PreviewPicture picture = DecodeJpegToArea(jpeg, width, height);
    ExpectWellFormed(picture, width, height);
    // Weights that do not add up to one would show as a darker or lighter pixel somewhere.
    for (const std::uint32_t pixel : picture.pixels) ExpectNear(ColourOf(pixel), ColourOf(full), 1);
  }
}

TEST(DecodeJpegToArea, DamagedPictureRaisesJpegErrorAndTheProgramGoesOn) {
  struct Damaged {
    std::string what;
    Bytes bytes;
    int code;  // 0: any code
  };
  // One shrunk from its pixels, one enlarged from its colour planes: both ways out of libjpeg.
  const auto drawn = [](int x, int y) { return Rgb{x % 256, y % 256, (x + y) % 256}; };
  std::vector<std::pair<std::string, Bytes>> originals = {{"drawn", EncodeJpeg(640, 480, true, drawn)},
                                                          {"drawn small", EncodeJpeg(96, 64, true, drawn)}};
  if (HasResource("JPEG", "RACE05")) {
    const std::span<const std::uint8_t> race = FindResource("JPEG", "RACE05");
    originals.emplace_back("RACE05", Bytes(race.begin(), race.end()));
  }
  for (const auto& [origin, original] : originals) {
    const std::size_t size = original.size();
    std::vector<Damaged> cases = {
        {"empty", {}, JERR_INPUT_EMPTY},
        {"cut after 10 bytes", Bytes(original.begin(), original.begin() + 10), JWRN_JPEG_EOF},
        {"cut in half", Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(size / 2)), JWRN_JPEG_EOF},
        {"end marker missing", Bytes(original.begin(), original.end() - 2), JWRN_JPEG_EOF},
        {"no start marker", original, JERR_NO_SOI},
        {"not a picture at all", Bytes(1000, 0x42), JERR_NO_SOI},
        {"scan data overwritten", original, 0},
    };
    cases[4].bytes[1] = 0x00;
    for (std::size_t i = size / 3; i < size / 3 + 64; ++i) cases[6].bytes[i] = static_cast<std::uint8_t>(i * 37);
    cases[6].bytes[size / 3 + 20] = 0xFF;  // and a stray end-of-picture marker
    cases[6].bytes[size / 3 + 21] = 0xD9;

    for (const Damaged& damaged : cases) {
      SCOPED_TRACE(origin + ": " + damaged.what);
      testing::internal::CaptureStderr();
      try {
        DecodeJpegToArea(damaged.bytes, kPreviewWidth, kPreviewHeight);
        ADD_FAILURE() << "decoded without an error";
      } catch (const JpegError& e) {
        EXPECT_TRUE(std::regex_match(e.what(), std::regex("JPEG error #[1-9][0-9]*"))) << e.what();
        EXPECT_EQ(std::string(e.what()), "JPEG error #" + std::to_string(e.code()));
        if (damaged.code != 0) {
          EXPECT_EQ(e.code(), damaged.code);
        }
      }
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the decoder wrote to stderr";
    }
    // Still alive, and the decoder works as before.
    ExpectWellFormed(DecodeJpegToArea(original, kPreviewWidth, kPreviewHeight), 193, 150);
  }
}

}  // namespace
}  // namespace sw2
