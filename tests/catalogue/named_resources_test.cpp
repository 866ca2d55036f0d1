// The resources carried inside the executable: found by type and name in any letter case,
// with exactly the bytes of the files they were built from.
#include "platform/named_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

namespace fs = std::filesystem;

// Built from the path of this source file, two folders below the project root, so the embedded
// bytes are compared with the files of the source tree.
const fs::path kResourceDir = fs::path(__FILE__).parent_path() / ".." / ".." / "resources";

bool SameBytes(std::span<const std::uint8_t> embedded, const test::Bytes& file) {
  // With both ends given, std::equal also compares the lengths, so a resource cut short or with
  // bytes appended is not equal.
  return std::equal(embedded.begin(), embedded.end(), file.begin(), file.end());
}

// The picture names come from the folder itself, so a new picture is checked without a change
// here.
TEST(NamedResources, ListsAndPicturesCarryTheirFilesBytes) {
  for (const char* list : {"Cars", "Races"}) {
    EXPECT_TRUE(SameBytes(FindResource("TEXT", list), test::ReadFile((kResourceDir / list).string()))) << list;
  }
  int pictures = 0;
  // directory_iterator throws when the folder does not exist, so its presence is tested first.
  if (fs::is_directory(kResourceDir / "pictures")) {
    for (const fs::directory_entry& entry : fs::directory_iterator(kResourceDir / "pictures")) {
      if (entry.path().extension() != ".jpg") continue;
      const std::string name = entry.path().stem().string();
      SCOPED_TRACE(name);
      // FindResource would throw for an absent picture; this stops earlier, with a hint at the
      // likely reason.
      ASSERT_TRUE(HasResource("JPEG", name)) << "picture added after the last configure?";
      EXPECT_TRUE(SameBytes(FindResource("JPEG", name), test::ReadFile(entry.path().string())));
      ++pictures;
    }
  }
  if (pictures == 0) GTEST_SKIP() << "no pictures in resources/pictures yet; the lists were checked";
}

TEST(NamedResources, TypeAndNameIgnoreLetterCase) {
  const std::span<const std::uint8_t> cars = FindResource("TEXT", "Cars");
  for (const auto& [type, name] : {std::pair{"text", "cars"}, {"TEXT", "CARS"}, {"Text", "cARS"}}) {
    EXPECT_TRUE(HasResource(type, name)) << type << " " << name;
    // Comparing addresses shows that every spelling leads to the same resource, not just to one
    // with equal contents.
    EXPECT_EQ(FindResource(type, name).data(), cars.data()) << type << " " << name;
  }
  if (!HasResource("JPEG", "CAR05")) GTEST_SKIP() << "CAR05.jpg is not in resources/pictures yet";
  const std::span<const std::uint8_t> car = FindResource("JPEG", "CAR05");
  for (const auto& [type, name] : {std::pair{"jpeg", "car05"}, {"Jpeg", "Car05"}, {"JPEG", "cAr05"}}) {
    EXPECT_EQ(FindResource(type, name).data(), car.data()) << type << " " << name;
  }
}

// Rules out a match by prefix ("Car"), with characters added ("Carss", "CAR055"), with the file
// extension, with an empty name or type, and of a real name under the other type.
TEST(NamedResources, OnlyTheWholeNameOfTheRightTypeIsFound) {
  const std::pair<const char*, const char*> absent[] = {
      {"JPEG", "Cars"},  // a typed key "s" must never show the list as a picture
      {"JPEG", "Races"}, {"TEXT", "CAR05"}, {"TEXT", "Car"},  {"TEXT", "Cars\r\n"},
      {"TEXT", "Carss"}, {"JPEG", "CAR0"},  {"JPEG", "CAR055"}, {"JPEG", "CAR05.jpg"},
      {"JPEG", "CAR39"}, {"JPEG", ""},      {"", "Cars"},       {"TEX", "Cars"},
  };
  for (const auto& [type, name] : absent) {
    EXPECT_FALSE(HasResource(type, name)) << type << " " << name;
  }
}

TEST(NamedResources, MissingResourceNamesItself) {
  // "Car9" is a name that FollowSelectedCar really produces, for a typed "9".
  for (const auto& [type, name] : {std::pair{"JPEG", "Xyz"}, {"TEXT", "Xyz"}, {"JPEG", "Car9"}}) {
    try {
      FindResource(type, name);
      ADD_FAILURE() << "no error for " << name;
    } catch (const ResourceNotFoundError& e) {
      // The name appears in the caller's spelling; the type is not part of the message.
      EXPECT_EQ(std::string(e.what()), std::string("Resource ") + name + " not found");
    }
  }
}

}  // namespace
}  // namespace sw2
