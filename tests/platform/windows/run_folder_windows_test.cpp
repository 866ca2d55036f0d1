// The private working folder of one run, on Windows.
#include "platform/run_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

TEST(RunFolderWindows, EachRunGetsAFreshFolderInsideTheParent) {
  test::ScratchDir dir;
  const std::string parent = dir / "AppData\\Local\\Slotwright2";
  test::CreateFolders(parent + "\\slotwright2-run-");  // look-alikes of the user's stay out of it
  test::CreateFolders(parent + "\\temp");
  std::set<std::string> made;
  // The parent may come with no delimiter or with either kind; three runs for each spelling make
  // nine folders.
  for (const std::string& given : {parent, parent + "\\", parent + "/"}) {
    for (int i = 0; i < 3; ++i) {
      const std::optional<std::string> folder = CreateRunFolder(given);
      ASSERT_TRUE(folder.has_value());
      // The name ends in a number without a leading zero, six lower-case letters or digits, and a
      // closing backslash.
      EXPECT_TRUE(std::regex_match(*folder, std::regex(".*[\\\\/]slotwright2-run-[1-9][0-9]*-[a-z0-9]{6}\\\\"))) << *folder;
      EXPECT_EQ(folder->substr(0, parent.size()), parent);
      EXPECT_TRUE(test::NamesIn(*folder).empty());
      // Cuts off the parent and one delimiter; the set drops duplicates, so nine entries mean nine
      // different names.
      made.insert(test::Narrow(test::Widen(folder->substr(parent.size() + 1))));
    }
  }
  EXPECT_EQ(made.size(), 9u);
  // The nine new folders and the two made beforehand, so nothing else was left in the parent.
  EXPECT_EQ(test::NamesIn(parent).size(), 11u);
  EXPECT_TRUE(test::NamesIn(parent + "\\slotwright2-run-").empty());
}

TEST(RunFolderWindows, NothingWhenTheFolderCannotBeMade) {
  test::ScratchDir dir;
  test::WriteFile(dir / "file", {});
  // A missing parent is not created on the way; nor can a file serve as one.
  EXPECT_FALSE(CreateRunFolder(dir / "missing").has_value());
  EXPECT_FALSE(CreateRunFolder(dir / "file").has_value());
}

}  // namespace
}  // namespace sw2
