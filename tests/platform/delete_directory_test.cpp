/*
 * Runs DeleteDirectory on real folders below a ScratchDir and judges it by its return value and by
 * what is left on disk. BuildOutside makes files that must survive, BuildTree makes a tree with
 * links to them, and CheckOutside afterwards compares the outside with what BuildOutside set up,
 * modes included. The setup helpers throw when a folder, link or mode cannot be made, so a
 * half-built tree does not pass for a result. The last test races the removal against a second
 * thread.
 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/delete_directory.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using test::ScratchDir;

void Make(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0) throw std::runtime_error("cannot create " + path);
}

void Text(const std::string& path, const std::string& text) {
  test::WriteFile(path, test::Bytes(text.begin(), text.end()));
}

void Protect(const std::string& path, mode_t mode) {
  if (::chmod(path.c_str(), mode) != 0) throw std::runtime_error("cannot chmod " + path);
}

void Link(const std::string& target, const std::string& path) {
  if (::symlink(target.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot link " + path);
}

// Uses lstat, so a link would report its own mode and not its target's. The mask drops the file
// type bits and keeps the permission, setuid, setgid and sticky bits. A missing path gives 0,
// which matches none of the modes expected here.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Sorted because directory_iterator promises no order; hidden names are included, "." and ".." are
// not.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Things outside the tree that links inside it point to; they must come through untouched,
// read-only as they are.
void BuildOutside(const std::string& outside) {
  Make(outside);
  Make(outside + "/folder");
  Text(outside + "/folder/keep.txt", "keep");
  Text(outside + "/file.txt", "keep too");
  // Comes after keep.txt is written: an ordinary user cannot create entries in a 0555 folder.
  Protect(outside + "/folder", 0555);
  Protect(outside + "/file.txt", 0444);
}

// Gives a text rather than asserting, so that the verdict can also travel inside the string that
// the RunUnprivileged test returns.
std::string CheckOutside(const std::string& outside) {
  if (!test::FileExists(outside + "/folder/keep.txt")) return "content behind the folder link is gone";
  if (!test::FileExists(outside + "/file.txt")) return "file behind the file link is gone";
  if (ModeOf(outside + "/folder") != 0555 || ModeOf(outside + "/file.txt") != 0444) return "link targets were chmodded";
  return "ok";
}

// Everything that has to go: read-only and hidden files, nested and read-only folders,
// links to a folder and a file outside, a dangling link.
void BuildTree(const std::string& tree, const std::string& outside) {
  Make(tree);
  Text(tree + "/readonly.txt", "r");
  Protect(tree + "/readonly.txt", 0444);
  Text(tree + "/.hidden", "h");
  Make(tree + "/a");
  Make(tree + "/a/b");
  Make(tree + "/a/b/c");
  Text(tree + "/a/b/c/deep.txt", "d");
  Make(tree + "/ro");
  Text(tree + "/ro/inner.txt", "i");
  Protect(tree + "/ro/inner.txt", 0444);
  Make(tree + "/ro/sub");
  Text(tree + "/ro/sub/.inner", "i");
  // Permissions are taken away from the inside out, after the contents exist. Had ro become 0555
  // first, an ordinary user could no longer create inner.txt or sub in it.
  Protect(tree + "/ro/sub", 0555);
  Protect(tree + "/ro", 0555);
  Link(outside + "/folder", tree + "/link-to-folder");
  Link(outside + "/file.txt", tree + "/link-to-file");
  Link(outside + "/nothing", tree + "/dangling");
}

TEST(DeleteDirectoryTest, RemovesAWholeTreeButNothingBehindItsLinks) {
  // Trailing slashes still name the same folder. The removal uses up the tree, so each spelling
  // gets a fresh scratch folder.
  for (const std::string spelling : {"tree", "tree/", "tree//"}) {
    ScratchDir dir;
    BuildOutside(dir / "outside");
    BuildTree(dir / "tree", dir / "outside");
    EXPECT_TRUE(DeleteDirectory(dir / spelling)) << spelling;
    EXPECT_FALSE(test::FileExists(dir / "tree")) << spelling;
    EXPECT_EQ(CheckOutside(dir / "outside"), "ok") << spelling;
  }
}

TEST(DeleteDirectoryTest, ReadOnlyFoldersDoNotStopAnOrdinaryUser) {
  // Run as a user that permissions bind: a read-only folder's entries can only go once the
  // folder has been made writable.
  ScratchDir dir;
  // The tree is built inside the lambda, under the same user that deletes it, because an ordinary
  // user may chmod just the files it owns.
  const std::string result = test::RunUnprivileged([&] {
    BuildOutside(dir / "outside");
    BuildTree(dir / "tree", dir / "outside");
    const bool deleted = DeleteDirectory(dir / "tree");
    return std::string(deleted ? "deleted" : "kept") + (test::FileExists(dir / "tree") ? ", tree still there" : "") +
           ", outside: " + CheckOutside(dir / "outside");
  });
  EXPECT_EQ(result, "deleted, outside: ok");
}

TEST(DeleteDirectoryTest, HiddenFoldersStayAndKeepTheirParents) {
  ScratchDir dir;
  const std::string tree = dir / "tree";
  Make(tree);
  Make(tree + "/.cache");
  Text(tree + "/.cache/content.txt", "c");
  Protect(tree + "/.cache", 0555);  // left as it is: not even made writable
  Text(tree + "/.hidden", "h");
  Text(tree + "/file.txt", "f");
  Make(tree + "/sub");
  Make(tree + "/sub/.git");
  Text(tree + "/sub/.git/config", "g");
  Text(tree + "/sub/file.txt", "f");
  Make(tree + "/gone");
  Text(tree + "/gone/file.txt", "f");

  // False reports that something stayed, yet the rest is still removed: .hidden, file.txt,
  // sub/file.txt and the whole of gone. A leading dot protects a folder but not a file.
  EXPECT_FALSE(DeleteDirectory(tree));
  EXPECT_EQ(Entries(tree), (std::vector<std::string>{".cache", "sub"}));
  EXPECT_EQ(Entries(tree + "/sub"), std::vector<std::string>{".git"});
  EXPECT_TRUE(test::FileExists(tree + "/.cache/content.txt"));
  EXPECT_TRUE(test::FileExists(tree + "/sub/.git/config"));
  EXPECT_EQ(ModeOf(tree + "/.cache"), 0555u);
}

TEST(DeleteDirectoryTest, OnlyAnExistingRealFolderIsRemoved) {
  ScratchDir dir;
  BuildOutside(dir / "outside");
  Text(dir / "file.txt", "f");
  Link(dir / "outside/folder", dir / "link");
  // The spellings with a slash matter most for the link: the system resolves "link/" to the folder
  // behind it, so a plain check of that path would see a real folder.
  for (const std::string name : {"missing", "missing/", "file.txt", "file.txt/", "link", "link/"}) {
    EXPECT_FALSE(DeleteDirectory(dir / name)) << name;
  }
  EXPECT_TRUE(test::FileExists(dir / "file.txt"));
  EXPECT_TRUE(test::FileExists(dir / "link"));
  EXPECT_EQ(CheckOutside(dir / "outside"), "ok");
}

TEST(DeleteDirectoryTest, AFolderSwappedForALinkMidwayLeadsNowhereOutside) {
  // While the removal runs, another thread keeps exchanging a subfolder of the tree with a
  // link to a folder outside that holds files of the same names. Whatever the removal meets,
  // nothing outside may go.
  constexpr int kFiles = 200;
  // The deadline is looked at between rounds, so a round that has begun runs to its end and the
  // test can take a little longer than 1500 ms.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int rounds = 0;
  // A plain int is enough: one swapper at a time writes it, and the test reads it after the join.
  int swaps = 0;
  for (; rounds < 40 && std::chrono::steady_clock::now() < deadline; ++rounds) {
    ScratchDir dir;
    Make(dir / "outside");
    Make(dir / "tree");
    Make(dir / "tree/sub");
    for (int i = 0; i < kFiles; ++i) {
      Text(dir / ("outside/f" + std::to_string(i)), "keep");
      Text(dir / ("tree/sub/f" + std::to_string(i)), "go");
    }
    Make(dir / "side");
    Link(dir / "outside", dir / "side/swap");

    std::atomic<bool> stop{false};
    std::thread swapper([&] {
      while (!stop) {
        // RENAME_EXCHANGE swaps both names in one step, so tree/sub is at any moment either the
        // folder or the link, with no gap between. Both names must exist; once the removal has
        // taken one away, the call fails and is not counted.
        if (::renameat2(AT_FDCWD, (dir / "tree/sub").c_str(), AT_FDCWD, (dir / "side/swap").c_str(),
                        RENAME_EXCHANGE) == 0)
          ++swaps;
      }
    });
    // The result is ignored because it depends on the race: the real folder may be sitting in
    // side/swap when the removal ends.
    DeleteDirectory(dir / "tree");
    // The thread must be stopped and joined before the files are counted and before dir goes out
    // of scope, since its lambda uses dir by reference.
    stop = true;
    swapper.join();

    std::vector<std::string> missing;
    for (int i = 0; i < kFiles; ++i) {
      if (!test::FileExists(dir / ("outside/f" + std::to_string(i)))) missing.push_back("f" + std::to_string(i));
    }
    ASSERT_EQ(missing, std::vector<std::string>{}) << "round " << rounds << ": removed outside the tree";
  }
  EXPECT_GT(swaps, 0) << "the folder was never swapped: the test proved nothing";
}

}  // namespace
}  // namespace sw2
