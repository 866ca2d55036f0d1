// Preview pictures: decoded from the carried JPEGs at the size the window shows them in, with
// damaged data raised as JpegError instead of ending the program.
#include "pictures/preview_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <regex>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "catalogue/catalogue.h"
#include "editor/main_window_layout.h"
#include "platform/errors.h"
#include "platform/named_resources.h"
#include "util/utils.h"

namespace sw2 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<int, 3>;

// How many luma samples across and down stand for one colour sample.
struct Sampling {
  // Only the luma factors are set from this, while libjpeg's defaults leave both colour components
  // at 1x1, so the numbers are the ratio itself: {4, 2} stores one colour sample for 8 luma
  // samples.
  int across = 2;
  int down = 2;
};

// A picture drawn by `colourAt`, encoded by libjpeg (by default 4:2:0, like the carried ones).
Bytes EncodeJpeg(int width, int height, bool progressive, const std::function<Rgb(int, int)>& colourAt,
                 Sampling sampling = {}) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager has to be in place before jpeg_create_compress, which may already report
  // through it. The standard one ends the process on a fatal error, so a picture that cannot be
  // encoded stops the whole test program.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer and size 0, libjpeg allocates the memory itself and enlarges it as
  // the data grows.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // This reads in_color_space and sets every other parameter, so it follows the colour space and
  // comes before quality, sampling and progression, which it would otherwise overwrite.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  info.comp_info[0].h_samp_factor = sampling.across;
  info.comp_info[0].v_samp_factor = sampling.down;
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  // jpeg_write_scanlines advances next_scanline, which is both the loop's counter and the y handed
  // to colourAt.
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < width; ++x) {
      const Rgb colour = colourAt(x, static_cast<int>(info.next_scanline));
      for (int c = 0; c < 3; ++c) row[static_cast<std::size_t>(x) * 3 + c] = static_cast<JSAMPLE>(colour[c]);
    }
    JSAMPROW rowPointer = row.data();
    jpeg_write_scanlines(&info, &rowPointer, 1);
  }
  jpeg_finish_compress(&info);
  // buffer and size hold their final values only after jpeg_finish_compress has flushed the last
  // bytes, so the copy cannot be made earlier.
  Bytes bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  // jpeg_destroy_compress does not release the output buffer; it came from malloc and belongs to
  // the caller.
  std::free(buffer);
  return bytes;
}

// Red, green / blue, white quadrants.
Rgb Quadrants(int x, int y, int width, int height) {
  // Odd sizes give the extra column or row to the right or bottom half: a width of 191 splits at
  // 95, leaving 95 columns on the left and 96 on the right.
  const bool right = x >= width / 2;
  const bool bottom = y >= height / 2;
  if (!bottom) return right ? Rgb{0, 255, 0} : Rgb{255, 0, 0};
  return right ? Rgb{255, 255, 255} : Rgb{0, 0, 255};
}

// Drops the top byte, which ExpectWellFormed checks separately: 0xFFFF8000 becomes {255, 128, 0}.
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

// What the window relies on: the size, and opaque pixels in Format_RGB32.
void ExpectWellFormed(const PreviewPicture& picture, int width, int height) {
  EXPECT_EQ(picture.width, width);
  EXPECT_EQ(picture.height, height);
  ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::size_t transparent = 0;
  // Counts the offenders instead of checking pixel by pixel, so that a wrong picture gives one
  // message and not thousands.
  for (const std::uint32_t pixel : picture.pixels) transparent += (pixel >> 24) != 0xFF;
  EXPECT_EQ(transparent, 0u) << "pixels whose top byte is not 0xFF";
}

// Every pixel of the picture, by libjpeg's plain decode into RGB, as 0xFFRRGGBB.
std::vector<std::uint32_t> PlainDecode(std::span<const std::uint8_t> jpeg) {
  // The reference for intact data only: the standard error manager ends the process on a fatal
  // error, where DecodeJpeg throws.
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // jpeg_read_header chooses a default output colour space and jpeg_start_decompress fixes it, so
  // the choice has to be made between the two calls.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // output_width is valid only once jpeg_start_decompress has run.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * 3);
  std::vector<std::uint32_t> pixels;
  while (info.output_scanline < info.output_height) {
    JSAMPROW rowPointer = row.data();
    jpeg_read_scanlines(&info, &rowPointer, 1);
    for (std::size_t x = 0; x < info.output_width; ++x) {
      // Each sample is widened to 32 bits before its shift. Red 255, green 128, blue 0 give
      // 0xFFFF8000.
      pixels.push_back(0xFF000000u | (std::uint32_t{row[x * 3]} << 16) | (std::uint32_t{row[x * 3 + 1]} << 8) |
                       row[x * 3 + 2]);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixels;
}

// Adds one for each name found among cars 0 to 52 and races 0 to 39. The caller only asks whether
// the sum is zero.
int CountCarriedPictures() {
  int count = 0;
  for (int car = 0; car <= 52; ++car) count += HasResource("JPEG", "CAR" + ToUtf8(NumberToKey(car)));
  for (int race = 0; race < 40; ++race) count += HasResource("JPEG", "RACE" + ToUtf8(NumberToKey(race)));
  return count;
}

// Every picture is stored at the size the window shows it in at 96 dpi, so that the window
// scales nothing there.
TEST(LoadJpegResource, EveryPictureTheBoxesAskForIsCarriedAtThePreviewSize) {
  // Skips only when not one picture is carried; as soon as a single one is, every missing picture
  // fails the test.
  if (CountCarriedPictures() == 0) GTEST_SKIP() << "no pictures in resources/pictures yet";
  std::vector<std::string> asked;
  const std::vector<std::u16string> cars = LoadCatalogue("Cars");
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const std::optional<CarFollowUp> followUp = FollowSelectedCar(cars[i], static_cast<int>(i));
    ASSERT_TRUE(followUp.has_value());
    // The car at index 39 is the one entry without a picture name, so it adds nothing to the list.
    EXPECT_EQ(followUp->pictureName.has_value(), i != 39) << i;
    if (followUp->pictureName) asked.push_back(*followUp->pictureName);
  }
  for (const std::u16string& race : LoadCatalogue("Races")) asked.push_back(FollowSelectedRace(race)->pictureName);
  // One name for each car except index 39, and one for each race.
  ASSERT_EQ(asked.size(), 92u);

  for (const std::string& name : asked) {
    SCOPED_TRACE(name);
    const std::optional<PreviewPicture> picture = LoadJpegResource(name);
    ASSERT_TRUE(picture.has_value()) << "the box asks for a picture that is not carried";
    ExpectWellFormed(*picture, layout::kPreviewWidth, layout::kPreviewHeight);
    // The number of pixels equal to the first one reaches the picture's size only when all are
    // alike.
    EXPECT_NE(std::count(picture->pixels.begin(), picture->pixels.end(), picture->pixels.front()),
              static_cast<std::ptrdiff_t>(picture->pixels.size()))
        << "a picture of one colour";
    // Pixel for pixel what libjpeg decodes, in the window's byte order.
    EXPECT_TRUE(picture->pixels == PlainDecode(FindResource("JPEG", name))) << "differs from the plain decode";
  }
}

TEST(LoadJpegResource, PictureNotCarriedGivesNothing) {
  // Car53 and Race40 lie just past the numbers CountCarriedPictures goes through, and 39 is the
  // car without a picture, asked for in both letter cases. The empty name must give nothing too.
  for (const char* name : {"Car9", "Car53", "Car39", "CAR39", "Race-1", "Race40", "Cars", "Races", ""}) {
    EXPECT_FALSE(LoadJpegResource(name).has_value()) << name;
  }
}

TEST(DecodeJpeg, ColoursLandWhereTheyWereDrawn) {
  struct Source {
    const char* what;
    int width;
    int height;
    bool progressive;
    Sampling sampling;
  };
  // Baseline and progressive, even and odd sizes, the colour planes sampled in several ways.
  const Source sources[] = {{"progressive 193x150", 193, 150, true, {}},
                            {"baseline 640x480", 640, 480, false, {}},
                            {"progressive 192x128", 192, 128, true, {}},
                            {"odd 191x127", 191, 127, true, {}},
                            {"odd 95x63 sampled 4x2", 95, 63, true, {4, 2}},
                            {"odd 95x63 sampled 1x4", 95, 63, false, {1, 4}},
                            {"96x64 sampled 1x1", 96, 64, true, {1, 1}}};
  for (const Source& source : sources) {
    SCOPED_TRACE(source.what);
    const Bytes jpeg = EncodeJpeg(
        source.width, source.height, source.progressive,
        [&](int x, int y) { return Quadrants(x, y, source.width, source.height); }, source.sampling);
    const PreviewPicture picture = DecodeJpeg(jpeg);
    ExpectWellFormed(picture, source.width, source.height);
    // Sample each quadrant at its middle, away from the blurred edges.
    const int left = source.width / 4, right = source.width * 3 / 4, top = source.height / 4,
              bottom = source.height * 3 / 4;
    // For 95x63 the quadrants meet at x = 47 and y = 31, and the points are x = 23 and 71, y = 15
    // and 47, many pixels from either edge even where one colour sample covers four. The tolerance
    // of 12 leaves room for the loss of JPEG encoding.
    ExpectNear(ColourOf(PixelAt(picture, left, top)), {255, 0, 0}, 12);
    ExpectNear(ColourOf(PixelAt(picture, right, top)), {0, 255, 0}, 12);
    ExpectNear(ColourOf(PixelAt(picture, left, bottom)), {0, 0, 255}, 12);
    ExpectNear(ColourOf(PixelAt(picture, right, bottom)), {255, 255, 255}, 12);
  }
}

TEST(DecodeJpeg, DamagedPictureRaisesJpegErrorAndTheProgramGoesOn) {
  struct Damaged {
    std::string what;
    Bytes bytes;
    // The libjpeg message code that JpegError must carry. JWRN_JPEG_EOF is only a warning in
    // libjpeg, which would fill in an end marker and go on, so these cases require warnings to be
    // raised as well.
    int code;  // 0: any code
  };
  // Gradients that wrap at 256, so x = 300 gives red 44.
  const auto drawn = [](int x, int y) { return Rgb{x % 256, y % 256, (x + y) % 256}; };
  std::vector<std::pair<std::string, Bytes>> originals = {{"drawn", EncodeJpeg(640, 480, true, drawn)},
                                                          {"drawn small", EncodeJpeg(96, 64, true, drawn)}};
  // RACE05 joins only when carried; the two drawn pictures keep the test meaningful without it.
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
    // The entries are changed by position: 4 is "no start marker" and 6 is "scan data
    // overwritten", so a case inserted before them shifts these indices. A JPEG starts with FF D8,
    // and clearing the second byte breaks that marker.
    cases[4].bytes[1] = 0x00;
    // Overwrites 64 bytes from a third of the way in; the two marker bytes set next fall inside
    // that stretch. Which error comes first depends on the picture, hence code 0.
    for (std::size_t i = size / 3; i < size / 3 + 64; ++i) cases[6].bytes[i] = static_cast<std::uint8_t>(i * 37);
    cases[6].bytes[size / 3 + 20] = 0xFF;  // and a stray end-of-picture marker
    cases[6].bytes[size / 3 + 21] = 0xD9;

    for (const Damaged& damaged : cases) {
      SCOPED_TRACE(origin + ": " + damaged.what);
      // Capture starts before decoding and is ended by GetCapturedStderr after the catch, once per
      // case, because gtest allows only one stderr capture at a time.
      testing::internal::CaptureStderr();
      try {
        DecodeJpeg(damaged.bytes);
        ADD_FAILURE() << "decoded without an error";
      } catch (const JpegError& e) {
        // The text must end in a positive number without leading zeros, and the next check ties
        // that number to code().
        EXPECT_TRUE(std::regex_match(e.what(), std::regex("JPEG error #[1-9][0-9]*"))) << e.what();
        EXPECT_EQ(std::string(e.what()), "JPEG error #" + std::to_string(e.code()));
        if (damaged.code != 0) {
          EXPECT_EQ(e.code(), damaged.code);
        }
      }
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the decoder wrote to stderr";
    }
    // Still alive, and the decoder works as before.
    const PreviewPicture again = DecodeJpeg(original);
    // Run after all the damaged cases of one original, this shows that the errors left nothing
    // behind that changes a later decode.
    EXPECT_TRUE(again.pixels == PlainDecode(original));
  }
}

}  // namespace
}  // namespace sw2
