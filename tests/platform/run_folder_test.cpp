#include "platform/run_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "support/test_files.h"

namespace sw2 {
namespace {

using test::ScratchDir;

TEST(RunFolderTest, EachRunGetsAFreshPrivateFolderInsideTheParent) {
  ScratchDir dir;
  ::mkdir((dir / "slotwright2-run-").c_str(), 0777);  // look-alikes of the user's stay out of it
  ::mkdir((dir / "temp").c_str(), 0777);
  const mode_t oldMask = ::umask(0);  // even a permissive umask leaves the folder private
  std::set<std::string> made;
  for (const std::string& parent : {dir.path(), dir.path().substr(0, dir.path().size() - 1)}) {
    for (int run = 0; run < 3; ++run) {
      const std::optional<std::string> folder = CreateRunFolder(parent);
      ASSERT_TRUE(folder.has_value());
      ASSERT_EQ(folder->compare(0, dir.path().size(), dir.path()), 0) << *folder;
      EXPECT_TRUE(std::regex_match(folder->substr(dir.path().size()), std::regex("slotwright2-run-[A-Za-z0-9]{6}/")))
          << *folder;
      struct stat info {};
      ASSERT_EQ(::lstat(folder->c_str(), &info), 0);
      EXPECT_TRUE(S_ISDIR(info.st_mode));
      EXPECT_EQ(info.st_mode & 07777, 0700u);
      EXPECT_TRUE(made.insert(*folder).second) << "given twice: " << *folder;
    }
  }
  ::umask(oldMask);
}

TEST(RunFolderTest, NothingWhenTheFolderCannotBeMade) {
  ScratchDir dir;
  EXPECT_EQ(CreateRunFolder(dir / "missing"), std::nullopt);
  test::WriteFile(dir / "file", {});
  EXPECT_EQ(CreateRunFolder(dir / "file"), std::nullopt);
  ::mkdir((dir / "readonly").c_str(), 0555);
  ::chmod((dir / "readonly").c_str(), 0555);
  const std::string result = test::RunUnprivileged([&] {
    const std::optional<std::string> folder = CreateRunFolder(dir / "readonly");
    return folder ? "made " + *folder : std::string("none");
  });
  EXPECT_EQ(result, "none");
}

}  // namespace
}  // namespace sw2
