#include "pictures/preview_cache.h"

#include <gtest/gtest.h>

namespace sw2 {
namespace {

TEST(PreviewCache, PictureShownAgainIsTheOneDecodedBeforeWhateverTheLetterCase) {
  PreviewCache cache;
  const auto first = cache.Load("CAR05", kPreviewWidth, kPreviewHeight);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Load("car05", kPreviewWidth, kPreviewHeight), first);
  // Decoded the same way as without the cache.
  const std::optional<PreviewPicture> direct = LoadJpegResource("CAR05", kPreviewWidth, kPreviewHeight);
  ASSERT_TRUE(direct.has_value());
  EXPECT_EQ(first->width, direct->width);
  EXPECT_EQ(first->height, direct->height);
  EXPECT_EQ(first->pixels, direct->pixels);
  // Another size is another picture.
  const auto smaller = cache.Load("CAR05", 20, 10);
  ASSERT_NE(smaller, nullptr);
  EXPECT_EQ(smaller->width, 20);
  EXPECT_NE(smaller, first);
}

TEST(PreviewCache, KeepsThePicturesUsedLastAndHeldOnesStayValid) {
  PreviewCache cache(2);
  const auto car = cache.Load("CAR05", kPreviewWidth, kPreviewHeight);
  const auto race = cache.Load("RACE05", kPreviewWidth, kPreviewHeight);
  ASSERT_NE(car, nullptr);
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(cache.Load("CAR05", kPreviewWidth, kPreviewHeight), car);  // CAR05 is now the one used last
  const auto racePixels = race->pixels;
  cache.Load("CAR06", kPreviewWidth, kPreviewHeight);  // RACE05 is dropped, CAR05 kept
  EXPECT_EQ(cache.Load("CAR05", kPreviewWidth, kPreviewHeight), car);
  const auto raceAgain = cache.Load("RACE05", kPreviewWidth, kPreviewHeight);
  EXPECT_NE(raceAgain, race);  // decoded anew
  EXPECT_EQ(raceAgain->pixels, racePixels);
  EXPECT_EQ(race->pixels, racePixels);  // the dropped one is intact while held
}

TEST(PreviewCache, PictureNotCarriedGivesNothing) {
  PreviewCache cache;
  EXPECT_EQ(cache.Load("Car53", kPreviewWidth, kPreviewHeight), nullptr);
  EXPECT_EQ(cache.Load("Race-1", kPreviewWidth, kPreviewHeight), nullptr);
}

}  // namespace
}  // namespace sw2
