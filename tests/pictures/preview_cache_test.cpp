#include "pictures/preview_cache.h"

#include <gtest/gtest.h>

namespace sw2 {
namespace {

TEST(PreviewCache, PictureShownAgainIsTheOneDecodedBeforeWhateverTheLetterCase) {
  PreviewCache cache;
  const auto first = cache.Load("CAR05");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Load("car05"), first);
  // Decoded the same way as without the cache.
  const std::optional<PreviewPicture> direct = LoadJpegResource("CAR05");
  ASSERT_TRUE(direct.has_value());
  EXPECT_EQ(first->width, direct->width);
  EXPECT_EQ(first->height, direct->height);
  EXPECT_EQ(first->pixels, direct->pixels);
  // Another name is another picture.
  const auto other = cache.Load("CAR06");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_NE(other->pixels, first->pixels);
}

TEST(PreviewCache, KeepsThePicturesUsedLastAndHeldOnesStayValid) {
  PreviewCache cache(2);
  const auto car = cache.Load("CAR05");
  const auto race = cache.Load("RACE05");
  ASSERT_NE(car, nullptr);
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(cache.Load("CAR05"), car);  // CAR05 is now the one used last
  const auto racePixels = race->pixels;
  cache.Load("CAR06");  // RACE05 is dropped, CAR05 kept
  EXPECT_EQ(cache.Load("CAR05"), car);
  const auto raceAgain = cache.Load("RACE05");
  EXPECT_NE(raceAgain, race);  // decoded anew
  EXPECT_EQ(raceAgain->pixels, racePixels);
  EXPECT_EQ(race->pixels, racePixels);  // the dropped one is intact while held
}

TEST(PreviewCache, PictureNotCarriedGivesNothing) {
  PreviewCache cache;
  EXPECT_EQ(cache.Load("Car53"), nullptr);
  EXPECT_EQ(cache.Load("Race-1"), nullptr);
}

}  // namespace
}  // namespace sw2
