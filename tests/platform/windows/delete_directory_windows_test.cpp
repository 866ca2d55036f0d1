// Removing a folder the program made, on Windows: read-only entries do not stop it, hidden
// folders and files held open by others stay, and a link is removed as a link.
#include "platform/delete_directory.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

using test::ScratchDir;

// Runs DeleteDirectory on small trees in a scratch folder and checks both its answer and what
// remains on disk. The answer is true when the folder itself is gone, and false when something in
// it stays or the path names no real folder. A false answer does not mean that nothing was
// removed: entries that can go are still deleted.
bool IsFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(test::Widen(path).c_str());
  // The invalid value has the directory bit set as well, so it must be ruled out first or a
  // missing path would pass for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TEST(DeleteDirectoryWindows, RemovesAWholeTreeWithReadOnlyEntries) {
  ScratchDir dir;
  const std::string tree = dir / "slotwright2-run-abc123";
  test::CreateFolders(tree + "\\Jürgen\\tief");
  test::WriteFile(tree + "\\0", {1});
  test::WriteFile(tree + "\\Jürgen\\1", {2});
  test::WriteFile(tree + "\\Jürgen\\tief\\2", {3});
  // A file whose name starts with a dot goes with the rest; the next test shows that a folder
  // named so stays.
  test::WriteFile(tree + "\\.hidden-file", {4});
  // Windows refuses to delete read-only files, so one at the top and one two levels down show that
  // the attribute is dealt with at each depth.
  test::SetReadOnly(tree + "\\0", true);
  test::SetReadOnly(tree + "\\Jürgen\\tief\\2", true);
  ::SetFileAttributesW(test::Widen(tree + "\\Jürgen").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY);
  test::WriteFile(dir / "beside", {5});

  EXPECT_TRUE(DeleteDirectory(tree + "\\"));
  EXPECT_FALSE(test::FileExists(tree));
  EXPECT_EQ(test::NamesIn(dir.path()), std::vector<std::string>{"beside"});
}

TEST(DeleteDirectoryWindows, HiddenFoldersAndFilesHeldByOthersStay) {
  ScratchDir dir;
  const std::string tree = dir / "work";
  test::CreateFolders(tree + "\\.cache\\deep");
  test::CreateFolders(tree + "\\gone");
  test::WriteFile(tree + "\\.cache\\deep\\kept", {1});
  test::WriteFile(tree + "\\gone\\x", {2});
  test::WriteFile(tree + "\\held", {3});
  {
    const test::HeldFile held(tree + "\\held", test::HeldFile::Sharing::kNothing);
    // The held file makes the answer false but does not end the work: the folder "gone" is removed
    // with its contents.
    EXPECT_FALSE(DeleteDirectory(tree));
  }
  EXPECT_EQ(test::NamesIn(tree), (std::vector<std::string>{".cache", "held"}));
  EXPECT_EQ(test::ReadFile(tree + "\\.cache\\deep\\kept"), test::Bytes{1});
}

TEST(DeleteDirectoryWindows, OnlyAnExistingRealFolderIsRemoved) {
  ScratchDir dir;
  test::WriteFile(dir / "file", {1});
  EXPECT_FALSE(DeleteDirectory(dir / "missing"));
  EXPECT_FALSE(DeleteDirectory(dir / "file"));
  EXPECT_FALSE(DeleteDirectory(dir / "file\\"));
  // Neither an empty path nor bare delimiters name a folder, and they must not be taken for the
  // current folder or a root.
  EXPECT_FALSE(DeleteDirectory(""));
  EXPECT_FALSE(DeleteDirectory("\\\\"));
  EXPECT_TRUE(test::FileExists(dir / "file"));
  test::CreateFolders(dir / "empty");
  // A forward slash at the end is accepted like a backslash.
  EXPECT_TRUE(DeleteDirectory(dir / "empty/"));
  EXPECT_FALSE(IsFolder(dir / "empty"));
}

TEST(DeleteDirectoryWindows, ALinkIsRemovedAsALinkAndWhatItLeadsToStays) {
  ScratchDir dir;
  test::CreateFolders(dir / "outside");
  test::WriteFile(dir / "outside\\precious", {1});
  test::CreateFolders(dir / "work");
  const std::string link = dir / "work\\link";
  ::CreateSymbolicLinkW(test::Widen(link).c_str(), test::Widen(dir / "outside").c_str(),
                        SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2 /* SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE */);
  // Success is judged by the attributes, which for a symbolic link are those of the link itself
  // and not of the folder it leads to.
  const DWORD attributes = ::GetFileAttributesW(test::Widen(link).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    GTEST_SKIP() << "this system made no symbolic link (Wine has none; Windows needs developer mode or rights)";
  // Going through the link as if it were a subfolder would delete the file in "outside"; removing
  // the link alone is enough to empty "work".
  EXPECT_TRUE(DeleteDirectory(dir / "work"));
  EXPECT_FALSE(test::FileExists(dir / "work"));
  EXPECT_EQ(test::ReadFile(dir / "outside\\precious"), test::Bytes{1});
}

}  // namespace
}  // namespace sw2
