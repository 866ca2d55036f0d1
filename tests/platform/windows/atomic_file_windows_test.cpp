// Replacing a file whole on Windows: the new file beside the target, renamed over it with
// MoveFileExW; refusals before anything is written; what a killed process leaves and who clears
// it away.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "support/error_text.h"
#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

using test::Bytes;
using test::MessageOf;
using test::ScratchDir;

// Runs ReplaceFileWhole against real files: what it writes and keeps, when it refuses, and what
// remains when its process is killed halfway. Pattern gives contents in which a cut or mixed file
// shows, and folder listings catch temporary files left beside the target. Replacing and clearing
// up are separate steps: a replacement leaves older temporaries alone, while
// RemoveLeftoversUnderLock takes them and needs a held FileLock. The last test therefore locks,
// clears and then writes, all within one scope.
Bytes Pattern(std::size_t size, unsigned multiplier, unsigned offset) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * multiplier + offset);
  return bytes;
}

// The file must exist: on failure the call gives INVALID_FILE_ATTRIBUTES, which has every bit set
// and would pass for hidden.
DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(test::Widen(path).c_str()); }

TEST(AtomicFileWindows, ReplacesOrCreatesWithExactlyTheNewBytesAndNothingBeside) {
  ScratchDir dir;
  test::CreateFolders(dir / "Spiele\\Jürgen\\data");
  const std::string folder = dir / "Spiele\\Jürgen\\data";
  const std::string target = folder + "\\savedgames.ars";
  // Longer than what replaces it, 2424 bytes against 1616, so an old tail left behind would show.
  test::WriteFile(target, Bytes(808 * 3, 1));

  ReplaceFileWhole(target, Pattern(808 * 2, 7, 1));
  EXPECT_EQ(test::ReadFile(target), Pattern(808 * 2, 7, 1));
  ReplaceFileWhole(target, {});
  EXPECT_TRUE(test::ReadFile(target).empty());
  ReplaceFileWhole(folder + "\\slot.sw2", Pattern(808, 3, 2));  // a new file
  EXPECT_EQ(test::ReadFile(folder + "\\slot.sw2"), Pattern(808, 3, 2));
  EXPECT_EQ(test::NamesIn(folder), (std::vector<std::string>{"savedgames.ars", "slot.sw2"}));
}

TEST(AtomicFileWindows, TheReplacedFileKeepsItsAttributes) {
  ScratchDir dir;
  const std::string target = dir / "config.ini";
  test::WriteFile(target, {'o', 'l', 'd'});
  // Read back as well as set, since a file system may accept the call and still not keep the
  // attribute.
  if (!::SetFileAttributesW(test::Widen(target).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE) ||
      (AttributesOf(target) & FILE_ATTRIBUTE_HIDDEN) == 0)
    GTEST_SKIP() << "this file system keeps no hidden attribute";
  ReplaceFileWhole(target, Bytes{'n', 'e', 'w'});
  EXPECT_EQ(test::ReadFile(target), (Bytes{'n', 'e', 'w'}));
  EXPECT_NE(AttributesOf(target) & FILE_ATTRIBUTE_HIDDEN, 0u) << "the old file's attributes are carried over";
}

TEST(AtomicFileWindows, RefusalsNameTheTargetAndLeaveTheOldFileWhole) {
  ScratchDir dir;
  const std::string target = dir / "savedgames.ars";
  const Bytes old = Pattern(808, 5, 3);
  test::CreateFolders(dir / "sub");
  using Hold = std::optional<test::HeldFile::Sharing>;
  struct Case {
    const char* what;
    std::string target;
    Hold hold;  // another program holding the savegame open meanwhile
    std::string message;
  };
  // Only the missing folder puts the path into its message; the other refusals share one bare
  // text. In the last case reading and writing are shared but deleting is not, and Windows needs
  // that for a rename over an open file.
  const Case cases[] = {
      {"missing folder", dir / "Carma2\\data\\savedgames.ars", std::nullopt,
       "Invalid file name - " + (dir / "Carma2\\data\\savedgames.ars")},
      {"a folder", dir / "sub", std::nullopt, "File access denied"},
      {"a name ending in a delimiter", dir / "sub\\", std::nullopt, "File access denied"},
      {"held by a program that shares nothing", target, test::HeldFile::Sharing::kNothing, "File access denied"},
      {"held by a program that lets no one replace it", target, test::HeldFile::Sharing::kReadWrite,
       "File access denied"},
  };
  for (const Case& c : cases) {
    // Written afresh for each case, also where c.target is another path: the checks below then
    // show that the savegame was not touched either way.
    test::WriteFile(target, old);
    const std::vector<std::string> before = test::NamesIn(dir.path());
    {
      // Lives only in this inner scope: the holder that shares nothing would also keep the test
      // from reading the file back below.
      std::optional<test::HeldFile> held;
      if (c.hold) held.emplace(target, *c.hold);
      EXPECT_EQ(MessageOf([&] { ReplaceFileWhole(c.target, Pattern(808 * 2, 1, 1)); }), c.message) << c.what;
    }
    EXPECT_EQ(test::ReadFile(target), old) << c.what;
    EXPECT_EQ(test::NamesIn(dir.path()), before) << c.what << ": nothing left beside it";
  }
}

TEST(AtomicFileWindows, AReadOnlyTargetIsRefused) {
  ScratchDir dir;
  if (!test::ReadOnlyAttributeBinds(dir.path()))
    GTEST_SKIP() << "the read-only attribute does not bind this process (Wine run by root)";
  const std::string target = dir / "savedgames.ars";
  test::WriteFile(target, {1, 2, 3});
  test::SetReadOnly(target, true);
  EXPECT_EQ(MessageOf([&] { ReplaceFileWhole(target, Bytes{4}); }), "File access denied");
  // Windows will not delete a read-only file, so the attribute comes off before the scratch folder
  // is done with.
  test::SetReadOnly(target, false);
  EXPECT_EQ(test::ReadFile(target), (Bytes{1, 2, 3}));
  EXPECT_EQ(test::NamesIn(dir.path()), std::vector<std::string>{"savedgames.ars"});
}

TEST(AtomicFileWindows, AFullDeviceIsWrittenInPlaceAndSaysDiskFull) {
  if (!test::FullDeviceAvailable())
    GTEST_SKIP() << test::kFullDevice << " (Wine's view of /dev/full) is not on this system";
  EXPECT_EQ(MessageOf([&] { ReplaceFileWhole(test::kFullDevice, Pattern(808, 1, 1)); }), "Disk full");
}

// Under the lock no writer of the locked file runs, whatever process number a name carries:
// one of this system or the Linux one beside it under Wine.
TEST(AtomicFileWindows, TheLockHolderRemovesTheLockedFilesLeftoversAndNothingElse) {
  ScratchDir dir;
  test::WriteFile(dir / "savedgames.ars", {1});
  // A leftover is the owner's name, then .sw2-temp-, a number, a dash and a number. The three
  // differ in both numbers and in letter case.
  const std::vector<std::string> stale = {"savedgames.ars.sw2-temp-4242-0", "SAVEDGAMES.ARS.sw2-temp-4242-17",
                                          "savedgames.ars.sw2-temp-1-3"};
  const std::vector<std::string> kept = {"savedgames.ars.sw2-temp-4242-x",   // not a name we make
                                         "savedgames.ars.sw2-temp-4242",
                                         "other.ars.sw2-temp-4242-0",        // beside another file
                                         "savedgames.ars.sw2-temp-4242-5"};  // a folder, below
  for (const std::string& name : stale) test::WriteFile(dir / name, {9});
  // Stops one short of the end, as the last name is made as a folder instead.
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) test::WriteFile(dir / kept[i], {9});
  test::CreateFolders(dir / kept.back());

  ReplaceFileWhole(dir / "savedgames.ars", Bytes{2});  // a plain replacement removes nothing
  for (const std::string& name : stale) EXPECT_TRUE(test::FileExists(dir / name)) << name;
  const std::optional<FileLock> lock = FileLock::Acquire(dir / "savedgames.ars", std::chrono::seconds(5));
  ASSERT_TRUE(lock);
  // Gets the part of the name before .sw2-temp- and says whether it belongs to the locked file.
  // The comparison is exact, so both spellings are listed; other.ars is answered with false and
  // its leftover stays.
  RemoveLeftoversUnderLock(*lock, [](std::string_view owner) {
    return owner == "savedgames.ars" || owner == "SAVEDGAMES.ARS";
  });
  for (const std::string& name : stale) EXPECT_FALSE(test::FileExists(dir / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(test::FileExists(dir / name)) << name;
  EXPECT_EQ(test::ReadFile(dir / "savedgames.ars"), (Bytes{2}));
}

TEST(AtomicFileWindows, AProcessKilledAtAnyMomentLeavesTheOldOrANewFileAndNoDebrisAfterTheNextWrite) {
  ScratchDir dir;
  test::CreateFolders(dir / "Jürgen");
  const std::string target = dir / "Jürgen\\savedgames.ars";
  // Large enough that a write takes a while, so kills land in the middle of one.
  constexpr std::size_t kSize = 4 << 20;
  const Bytes old = Pattern(kSize, 3, 9);
  // Multiplier and offset must match the helper's own loop, i * 7 + 1 and i * 13 + 2. Byte 1 is 12
  // in the old content, 8 in the first and 15 in the second, so the three cannot be confused.
  const Bytes first = Pattern(kSize, 7, 1);  // the two contents sw2_replace_loop alternates
  const Bytes second = Pattern(kSize, 13, 2);
  const std::string program = test::ProgramFolder() + "sw2_replace_loop.exe";

  // A fixed seed gives the same row of delays on each run; where in a write the kill lands still
  // depends on the machine.
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> killAfterMs(0, 1500);
  int sawOld = 0;
  int sawNew = 0;
  int sawDebris = 0;
  for (int round = 0; round < 12; ++round) {
    test::WriteFile(target, old);
    {
      test::ChildProcess child({program, target, std::to_string(kSize)});
      std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
      child.Kill();
      // The helper returns 2 when its argument count is wrong. It would then never write, and each
      // round would look like a kill that left the old file.
      ASSERT_NE(child.ExitCode(), 2u) << "sw2_replace_loop did not take its arguments";
    }
    const Bytes now = test::ReadFile(target);
    if (now == old) {
      ++sawOld;
    } else {
      ASSERT_TRUE(now == first || now == second) << "round " << round << ": a broken file after a kill";
      ++sawNew;
    }
    // A kill before the rename leaves the temporary as a second name in the folder. Nothing clears
    // it between rounds, so later rounds count it again.
    if (test::NamesIn(dir / "Jürgen").size() > 1) ++sawDebris;
  }
  std::cout << "killed 12 times: " << sawOld << " left the old file, " << sawNew << " a new one, " << sawDebris
            << " a half-written file beside it\n";
  // Without these two the test could pass having shown nothing, with every kill too early or
  // between two writes.
  EXPECT_GT(sawNew, 0) << "no kill came after a replacement";
  EXPECT_GT(sawDebris, 0) << "no kill came in the middle of a replacement";
  {
    // The next writer holds the lock and clears what the killed one left.
    const std::optional<FileLock> lock = FileLock::Acquire(target, std::chrono::seconds(5));
    ASSERT_TRUE(lock);
    // The killed helpers' process numbers need not be known: with the lock held, the owner's name
    // alone decides.
    RemoveLeftoversUnderLock(*lock, [](std::string_view owner) { return owner == "savedgames.ars"; });
    ReplaceFileWhole(target, Bytes{1, 2, 3});
  }
  EXPECT_EQ(test::NamesIn(dir / "Jürgen"), std::vector<std::string>{"savedgames.ars"});
  EXPECT_EQ(test::ReadFile(target), (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace sw2
