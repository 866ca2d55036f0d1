#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/path_case.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

TEST(PathCaseTest, MatchesComponentsThatDifferOnlyInLetterCase) {
  test::ScratchDir dir;
  ASSERT_EQ(::mkdir((dir / "DATA").c_str(), 0755), 0);
  test::WriteFile(dir / "DATA/SAVEDGAMES.ARS", {});
  test::WriteFile(dir / "Carma2.EXE", {});
  EXPECT_EQ(ResolveCaseInsensitive(dir.path(), "data/savedgames.ars"), dir / "DATA/SAVEDGAMES.ARS");
  EXPECT_EQ(ResolveCaseInsensitive(dir.path(), "carma2.exe"), dir / "Carma2.EXE");
}

TEST(PathCaseTest, KeepsWhatExistsAsWrittenAndTheRestOfAMissingPath) {
  test::ScratchDir dir;
  ASSERT_EQ(::mkdir((dir / "data").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((dir / "Data").c_str(), 0755), 0);
  // An exact name wins over a case variant.
  EXPECT_EQ(ResolveCaseInsensitive(dir.path(), "data/savedgames.ars"), dir / "data/savedgames.ars");
  // A missing folder keeps the written name and so does everything below it.
  EXPECT_EQ(ResolveCaseInsensitive(dir.path(), "nothing/savedgames.ars"), dir / "nothing/savedgames.ars");
  // The folder given by the caller is used as it is.
  EXPECT_EQ(ResolveCaseInsensitive(dir / "NOPE/", "data/x"), dir / "NOPE/data/x");
}

}  // namespace
}  // namespace sw2
