/*
 * Checks that a file is replaced whole or not at all, by running ReplaceFileWhole and
 * ReplacementFile on real files in a scratch folder and then comparing content, mode, owner and
 * the folder's listing. Many tests repeat their steps for several ways of making temporary files,
 * a setting that is switched before the write and put back after it. Steps that need a resource
 * limit, a mount, fewer rights or a sudden death run in a child process, so the test process keeps
 * its own state. Leftover temporary files are cleared in a separate step that needs the target's
 * lock, and the tests with killed writers and with prepared debris follow that order: lock, clear,
 * write.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/atomic_file_testing.h"
#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/file_size_signal.h"
#include "support/error_text.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using test::Bytes;
using test::ScratchDir;
using testing::TemporaryFiles;

// The settings that the looping tests go through; the order is also the order of the lines in the
// report of the full file system test.
const TemporaryFiles kEveryWay[] = {TemporaryFiles::kAsAvailable, TemporaryFiles::kNamedOnly,
                                    TemporaryFiles::kUnnamedNotLinkable};

// The texts are part of an expected result in the full file system test, so a change here must be
// made there as well. The "?" is reached just for a value that is none of the enumerators.
std::string NameOf(TemporaryFiles way) {
  switch (way) {
    case TemporaryFiles::kAsAvailable: return "unnamed temporary files";
    case TemporaryFiles::kNamedOnly: return "named temporary files";
    case TemporaryFiles::kUnnamedNotLinkable: return "unnamed files that cannot be linked";
  }
  return "?";
}

// Sets how temporary files are made while it lives.
class WayOfTemporaryFiles {
 public:
  explicit WayOfTemporaryFiles(TemporaryFiles way) { testing::SetTemporaryFiles(way); }
  // Goes back to kAsAvailable and not to the setting found before, so two of these objects must
  // not be nested. Being a destructor, it also runs when a failed ASSERT leaves the test early.
  ~WayOfTemporaryFiles() { testing::SetTemporaryFiles(TemporaryFiles::kAsAvailable); }
  WayOfTemporaryFiles(const WayOfTemporaryFiles&) = delete;
  WayOfTemporaryFiles& operator=(const WayOfTemporaryFiles&) = delete;
};

Bytes Pattern(std::size_t size, int seed) {
  Bytes bytes(size);
  // Values run from 0 to 252; seed 1 starts with 71, 202, 80 (333 - 253). The term i >> 9 shifts
  // the sequence after every 512 bytes, so a block written at the wrong place is likely to show.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 131 + (i >> 9) + seed * 71) % 253);
  return bytes;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  // A lock file stays for good by design (platform/file_lock.h): not listed.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() != ".sw2-lock") names.push_back(entry.path().filename());
  // The order of a directory iteration is unspecified; sorting lets callers compare with a fixed
  // list. Names starting with a dot are listed too, so hidden debris would be seen.
  std::sort(names.begin(), names.end());
  return names;
}

struct stat InfoOf(const std::string& path) {
  struct stat info {};
  // lstat describes a link itself and not what it points to; the link tests depend on this to tell
  // a kept link from a replaced one.
  if (::lstat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path);
  return info;
}

void MakeFolder(const std::string& path, mode_t mode = 0777) {
  // mkdir's mode is cut by the umask, chmod's is not, so the second call gives exactly the mode
  // asked for.
  if (::mkdir(path.c_str(), 0700) != 0 || ::chmod(path.c_str(), mode) != 0)
    throw std::runtime_error("cannot create " + path);
}

void Link(const std::string& destination, const std::string& path) {
  // The destination is stored as written: a relative one counts from the folder that holds the
  // link, and it need not exist.
  if (::symlink(destination.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot link " + path);
}

// For RunInChild: a file size limit of `bytes`, with the signal that would end the process
// ignored the way main() ignores it.
std::function<void()> FileSizeLimit(rlim_t bytes) {
  return [bytes] {
    IgnoreFileSizeSignal();
    // Soft and hard limit are both set, and they hold for the whole process, so this belongs in a
    // child. With the signal ignored, a write past the limit fails with EFBIG, which is 27 on
    // Linux.
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
  };
}

// The id of a process that has just ended and been reaped.
pid_t GonePid() {
  const pid_t pid = ::fork();
  // _exit leaves without running the exit handlers or flushing the output buffers that the child
  // copied from the test process.
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The wait above matters: until it is reaped, an ended process still holds its number and would
  // count as existing.
  return pid;
}

TEST(AtomicFileTest, CreatesOrReplacesAFileWithExactlyTheNewBytes) {
  // A fixed umask makes the mode of a new file predictable: 0666 less 022 is 0644. The old mask is
  // put back at the end of the test.
  const mode_t oldMask = ::umask(022);
  for (const TemporaryFiles way : kEveryWay) {
    WayOfTemporaryFiles using_(way);
    ScratchDir dir;
    const std::string target = dir / "savedgames.ars";
    ReplaceFileWhole(target, Pattern(3000, 1));
    EXPECT_EQ(test::ReadFile(target), Pattern(3000, 1)) << NameOf(way);
    EXPECT_EQ(InfoOf(target).st_mode & 07777, 0644u) << NameOf(way) << ": a new file gets 0666 less the umask";
    ReplaceFileWhole(target, Text("short"));  // nothing of the longer old content may stay
    EXPECT_EQ(test::ReadFile(target), Text("short")) << NameOf(way);
    ReplaceFileWhole(target, {});
    EXPECT_EQ(test::ReadFile(target), Bytes{}) << NameOf(way);
    {
      // The three pieces have 4, 70000 and 6 bytes. Between the writes and Commit the target must
      // still hold the empty content from the step before.
      ReplacementFile streamed(target);
      streamed.Write(Text("one "));
      streamed.Write(Pattern(70000, 2));
      streamed.Write(Text(" three"));
      EXPECT_EQ(test::ReadFile(target), Bytes{}) << NameOf(way) << ": replaced before the commit";
      streamed.Commit();
    }
    Bytes expected = Text("one ");
    const Bytes middle = Pattern(70000, 2);
    expected.insert(expected.end(), middle.begin(), middle.end());
    expected.insert(expected.end(), {' ', 't', 'h', 'r', 'e', 'e'});
    EXPECT_EQ(test::ReadFile(target), expected) << NameOf(way);
    {
      // The inner block ends the object without a Commit. The target must then keep its content,
      // and the listing below shows that no temporary file stayed either.
      ReplacementFile abandoned(target);
      abandoned.Write(Text("never committed"));
    }
    EXPECT_EQ(test::ReadFile(target), expected) << NameOf(way);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"savedgames.ars"}) << NameOf(way);
  }
  ::umask(oldMask);
}

TEST(AtomicFileTest, AReplacedFileKeepsItsPermissionsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
  for (const TemporaryFiles way : kEveryWay) {
    WayOfTemporaryFiles using_(way);
    ScratchDir dir;
    // Set-group-ID as well: a change of owner clears it, so the mode must be set after it.
    for (const mode_t mode : {mode_t{0640}, mode_t{02750}, mode_t{0400}}) {
      // The same name serves for each mode, so every round but the first starts from the file the
      // round before has replaced. Mode 0400 checks that a file without any write bit keeps that
      // mode too.
      const std::string target = dir / "savedgames.ars";
      test::WriteFile(target, Text("old"));
      ASSERT_EQ(::chown(target.c_str(), 12345, 12345), 0);
      // chmod comes after chown in the setup as well, or the 02750 case would lose its
      // set-group-ID bit before the replacement starts.
      ASSERT_EQ(::chmod(target.c_str(), mode), 0);
      ReplaceFileWhole(target, Text("new"));
      const struct stat info = InfoOf(target);
      EXPECT_EQ(test::ReadFile(target), Text("new")) << NameOf(way);
      EXPECT_EQ(info.st_uid, 12345u) << NameOf(way) << " " << std::oct << mode;
      EXPECT_EQ(info.st_gid, 12345u) << NameOf(way) << " " << std::oct << mode;
      EXPECT_EQ(info.st_mode & 07777, mode) << NameOf(way) << " " << std::oct << mode;
    }
  }
}

TEST(AtomicFileTest, AnOrdinaryUserReplacesTheirOwnFileEvenWhenItsGroupCannotBeKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "setting up a file of another user in a foreign group needs root";
  ScratchDir dir;
  const std::string target = dir / "config.ini";
  test::WriteFile(target, Text("old"));
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::chown(target.c_str(), kNobody, 12345), 0);  // nobody is no member of group 12345
  ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
  // A user outside group 12345 may not give a file to that group. The replacement must go on
  // regardless and leave the file in a group the user does have, instead of failing.
  const std::string result = test::RunUnprivileged([&] {
    ReplaceFileWhole(target, Text("new"));
    return std::string("replaced");
  });
  EXPECT_EQ(result, "replaced");
  EXPECT_EQ(test::ReadFile(target), Text("new"));
  const struct stat info = InfoOf(target);
  EXPECT_EQ(info.st_uid, kNobody);
  // User and group share the number 65534 here, which is why a user constant is compared with a
  // group.
  EXPECT_EQ(info.st_gid, kNobody) << "the group the user may give it";
  EXPECT_EQ(info.st_mode & 07777, 0664u);
}

TEST(AtomicFileTest, ALinkIsFollowedOrReplacedAsAsked) {
  // One row: the link at `game/save`, the policy, and the place where the new bytes must be found.
  // A leading "<dir>/" in `link` stands for the scratch folder.
  struct Case {
    const char* what;
    std::string link;  // where `game/save` points
    LinkPolicy links;
    const char* replaced;  // what holds the new bytes afterwards, relative to the scratch folder
  };
  const Case cases[] = {
      {"follow an absolute link", "<dir>/real/save.bin", LinkPolicy::kFollowLink, "real/save.bin"},
      {"follow a chain of relative links", "chain", LinkPolicy::kFollowLink, "real/save.bin"},
      {"follow a dangling link: the file is made where it points", "../real/new.bin", LinkPolicy::kFollowLink,
       "real/new.bin"},
      {"replace a link to a file", "<dir>/real/save.bin", LinkPolicy::kReplaceLink, "game/save"},
      {"replace a link to a device", "/dev/full", LinkPolicy::kReplaceLink, "game/save"},
      {"replace a link to a folder", "<dir>/real", LinkPolicy::kReplaceLink, "game/save"},
      {"replace a dangling link", "../real/new.bin", LinkPolicy::kReplaceLink, "game/save"},
  };
  for (const TemporaryFiles way : kEveryWay) {
    WayOfTemporaryFiles using_(way);
    for (const Case& c : cases) {
      ScratchDir dir;
      MakeFolder(dir / "real");
      MakeFolder(dir / "game");
      test::WriteFile(dir / "real/save.bin", Text("old real"));
      // An unusual mode, so that a kept one cannot be mistaken for the default of a new file, such
      // as 0644.
      ASSERT_EQ(::chmod((dir / "real/save.bin").c_str(), 0604), 0);
      Link("../real/save.bin", dir / "game/chain2");
      // The chain runs from save to chain to chain2 to ../real/save.bin, each step relative to
      // `game`.
      Link("chain2", dir / "game/chain");
      std::string destination = c.link;
      // Six is the length of "<dir>/": "<dir>/real/save.bin" leaves "real/save.bin", which is put
      // below the scratch folder. Other destinations are used as they stand.
      if (destination.rfind("<dir>/", 0) == 0) destination = dir / destination.substr(6);
      Link(destination, dir / "game/save");
      const std::vector<std::string> realBefore = Entries(dir / "real");

      ReplaceFileWhole(dir / "game/save", Text("new bytes"), c.links);

      const std::string label = NameOf(way) + ": " + c.what;
      EXPECT_EQ(test::ReadFile(dir / c.replaced), Text("new bytes")) << label;
      if (c.links == LinkPolicy::kFollowLink) {
        EXPECT_TRUE(S_ISLNK(InfoOf(dir / "game/save").st_mode)) << label << ": the link stays";
        EXPECT_EQ(std::filesystem::read_symlink(dir / "game/save").string(), destination) << label;
        // Just the cases that end at save.bin have an old mode to keep; new.bin did not exist
        // before.
        if (std::string(c.replaced) == "real/save.bin") {
          EXPECT_EQ(InfoOf(dir / c.replaced).st_mode & 07777, 0604u) << label;
        }
      } else {
        // With kReplaceLink a regular file takes the link's place, and the file or folder it
        // pointed to stays as it was, listing included.
        EXPECT_TRUE(S_ISREG(InfoOf(dir / "game/save").st_mode)) << label << ": the link is gone";
        EXPECT_EQ(test::ReadFile(dir / "real/save.bin"), Text("old real")) << label;
        EXPECT_EQ(Entries(dir / "real"), realBefore) << label;
      }
      // Both policies must end with the same three names, so a temporary file left beside the link
      // would show here.
      EXPECT_EQ(Entries(dir / "game"), (std::vector<std::string>{"chain", "chain2", "save"})) << label;
    }
  }
  // The device must still be a character device after the case that replaced a link to it.
  EXPECT_TRUE(S_ISCHR(InfoOf("/dev/full").st_mode));
}

TEST(AtomicFileTest, FailuresNameTheTargetAndLeaveTheOldFileWhole) {
  using Step = std::function<std::string()>;
  // The three runners take the same step and give its result, or "exception: " and the error text,
  // as one string. One expectation therefore fits a step run here, in an unprivileged child or in
  // a child with a size limit.
  const auto direct = [](const Step& step) {
    try {
      return step();
    } catch (const Error& e) {
      return std::string("exception: ") + e.what();
    }
  };
  const auto unprivileged = [](const Step& step) { return test::RunUnprivileged(step); };
  const auto limited = [](const Step& step) { return test::RunInChild(FileSizeLimit(1000), step); };
  struct Case {
    const char* what;
    const char* target;  // relative to the scratch folder, or absolute
    std::function<std::string(const Step&)> run;
    const char* error;   // "<target>" stands for the target's path
  };
  // The two read-only cases run unprivileged because root passes permission checks. In
  // "lockedfolder" the file itself has mode 0666, so the refusal has to come from the folder's
  // 0555.
  const Case cases[] = {
      {"missing folder", "nofolder/file.sw2", direct, "Invalid file name - <target>"},
      {"a file where a folder should be", "file.txt/file.sw2", direct, "Invalid file name - <target>"},
      {"the target is a folder", "sub", direct, "File access denied"},
      {"read-only target", "readonly.sw2", unprivileged, "File access denied"},
      {"read-only folder", "lockedfolder/file.sw2", unprivileged, "File access denied"},
      {"full device, written in place", "/dev/full", direct, "Disk full"},
      {"file size limit", "file.txt", limited, "I/O error 27"},
  };
  for (const TemporaryFiles way : kEveryWay) {
    WayOfTemporaryFiles using_(way);
    for (const Case& c : cases) {
      ScratchDir dir;
      test::WriteFile(dir / "file.txt", Text("old file"));
      ::chmod((dir / "file.txt").c_str(), 0666);
      test::WriteFile(dir / "readonly.sw2", Text("old read-only"));
      ::chmod((dir / "readonly.sw2").c_str(), 0444);
      MakeFolder(dir / "sub");
      MakeFolder(dir / "lockedfolder");
      // The file has to be written before its folder loses the write permission.
      test::WriteFile(dir / "lockedfolder/file.sw2", Text("old locked"));
      ::chmod((dir / "lockedfolder/file.sw2").c_str(), 0666);
      ::chmod((dir / "lockedfolder").c_str(), 0555);
      // Taken after the whole setup, so that any difference later comes from the failed write.
      const std::vector<std::string> before = Entries(dir.path());

      const std::string target = c.target[0] == '/' ? std::string(c.target) : dir / c.target;
      const std::string result = c.run([&] {
        // 5000 bytes are well over the limit of 1000 that the `limited` runner sets, so the write
        // fails partway.
        ReplaceFileWhole(target, Pattern(5000, 3));
        return std::string("written");
      });
      std::string error = c.error;
      // Eight is the length of "<target>". Messages without it, such as "Disk full", stay as they
      // are.
      if (const std::size_t at = error.find("<target>"); at != std::string::npos) error.replace(at, 8, target);
      const std::string label = NameOf(way) + ": " + c.what;
      EXPECT_EQ(result, "exception: " + error) << label;
      EXPECT_EQ(test::ReadFile(dir / "file.txt"), Text("old file")) << label;
      EXPECT_EQ(test::ReadFile(dir / "readonly.sw2"), Text("old read-only")) << label;
      EXPECT_EQ(test::ReadFile(dir / "lockedfolder/file.sw2"), Text("old locked")) << label;
      EXPECT_EQ(Entries(dir.path()), before) << label;
      EXPECT_EQ(Entries(dir / "lockedfolder"), std::vector<std::string>{"file.sw2"}) << label;
      EXPECT_EQ(Entries(dir / "sub"), std::vector<std::string>{}) << label;
    }
  }
}

TEST(AtomicFileTest, AFullFileSystemFailsWithDiskFullAndKeepsTheOldFile) {
  // A real full disk: a 64 KiB tmpfs, mounted in a mount namespace of a child process so that
  // nothing of it is seen outside.
  ScratchDir dir;
  // The mount point is made in the parent, but the tmpfs on it exists just in the child's
  // namespace, so the checks of its content have to run in the child too.
  const std::string mountPoint = dir / "small";
  MakeFolder(mountPoint);
  // The setup step is empty; the work is in the second function, whose string is the only thing
  // the parent gets. A skip is therefore returned as text starting with "skip: " and turned into
  // GTEST_SKIP by the parent.
  const std::string result = test::RunInChild([] {}, [&] {
    if (::unshare(CLONE_NEWNS) != 0) return "skip: no mount namespace (" + std::string(std::strerror(errno)) + ")";
    // The mounts are made private first, recursively; with shared propagation the tmpfs would
    // appear in the parent's namespace as well.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
      return "skip: cannot mount a small tmpfs (" + std::string(std::strerror(errno)) + ")";
    std::string report;
    for (const TemporaryFiles way : kEveryWay) {
      // Set directly, without a guard object: the setting changes in the child's memory and ends
      // with it.
      testing::SetTemporaryFiles(way);
      const std::string target = mountPoint + "/savedgames.ars";
      // 64 KiB are 65536 bytes. With 20000 in use at most 45536 are free, so the 60000 new bytes
      // cannot fit beside the old file, which has to stay until the new one is complete.
      test::WriteFile(target, Pattern(20000, 4));
      // The old file takes 20 KB of 64: there is no room for 60 KB more.
      const std::string error = [&] {
        try {
          ReplaceFileWhole(target, Pattern(60000, 5));
          return std::string("written");
        } catch (const Error& e) {
          return std::string(e.what());
        }
      }();
      // Each way adds one line. The additions about a changed file or debris appear just when
      // something is wrong, so the exact comparison in the parent covers all three checks.
      report += NameOf(way) + ": " + error;
      if (test::ReadFile(target) != Pattern(20000, 4)) report += ", old file changed";
      if (Entries(mountPoint) != std::vector<std::string>{"savedgames.ars"}) report += ", debris left";
      report += "\n";
    }
    return report;
  });
  if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result,
            "unnamed temporary files: Disk full\n"
            "named temporary files: Disk full\n"
            "unnamed files that cannot be linked: Disk full\n");
}

TEST(AtomicFileTest, AWriteOverTheFileSizeLimitFailsInsteadOfEndingTheProcess) {
  ScratchDir dir;
  const std::string target = dir / "savedgames.ars";
  test::WriteFile(target, Pattern(500, 6));
  // A function that makes the child's setup: the outer call picks whether the signal is ignored,
  // the returned one runs in the child. The old file has 500 bytes and the new one 5000, so the
  // limit of 1000 is hit during the replacement.
  const auto limit = [](bool ignoreSignal) {
    return [ignoreSignal] {
      if (ignoreSignal) IgnoreFileSizeSignal();
      const rlimit limit{1000, 1000};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
    };
  };
  const auto replace = [&] {
    ReplaceFileWhole(target, Pattern(5000, 7));
    return std::string("written");
  };
  // What IgnoreFileSizeSignal prevents: the signal ends the process in the middle of the write.
  EXPECT_EQ(test::RunInChild(limit(false), replace), "killed by signal " + std::to_string(SIGXFSZ));
  EXPECT_EQ(test::ReadFile(target), Pattern(500, 6));

  // With the signal ignored the same write returns an error, which arrives as an exception and
  // leaves the old content in place.
  EXPECT_EQ(test::RunInChild(limit(true), replace), "exception: I/O error 27");
  EXPECT_EQ(test::ReadFile(target), Pattern(500, 6));
  ReplaceFileWhole(target, Pattern(10, 8));  // clears what the killed child left
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"savedgames.ars"});
}

// Stamps `base` with `number` at both ends, so that every write of a run has its own bytes.
Bytes Stamped(Bytes base, int number) {
  // The lowest byte goes outermost at both ends: 258 (0x0102) gives 02 01 00 00 at the front and
  // 00 00 01 02 at the back. `base` needs at least 8 bytes to keep the two stamps apart; it is a
  // copy, so the caller's pattern stays unchanged.
  for (int i = 0; i < 4; ++i) {
    base[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(number >> (8 * i));
    base[base.size() - 1 - static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(number >> (8 * i));
  }
  return base;
}

TEST(AtomicFileTest, AProcessKilledAtAnyMomentLeavesTheOldOrTheNewFileAndNoDebrisAfterTheNextWrite) {
  using Clock = std::chrono::steady_clock;
  // 2 MiB, enough for a write to take a measurable time in which a kill can land.
  constexpr std::size_t kSize = 2 << 20;
  const Bytes oldBase = Pattern(kSize, 9);
  const Bytes newBase = Pattern(kSize, 10);
  // The form of a temporary name: the target's name, ".sw2-temp-" and two numbers. Any other extra
  // entry in the folder fails the test.
  const std::regex ours("savedgames\\.ars\\.sw2-temp-[0-9]+-[0-9]+");
  for (const TemporaryFiles way : {TemporaryFiles::kAsAvailable, TemporaryFiles::kNamedOnly}) {
    WayOfTemporaryFiles using_(way);
    ScratchDir dir;
    const std::string target = dir / "savedgames.ars";
    ReplaceFileWhole(target, Stamped(oldBase, 0));
    // What the file must hold if the next kill comes before the replacement; it is renewed at the
    // end of each round.
    Bytes current = Stamped(oldBase, 0);
    const Clock::time_point started = Clock::now();
    // The write that is timed replaces an existing file, as those in the loop do; the one before
    // it had to create the file.
    ReplaceFileWhole(target, current);
    // The lower bound of 1000 us keeps the ranges below from shrinking to nothing: a measured 300
    // us counts as 1000, which gives delays of 0 to 500 and of 0 to 2000 us.
    const long oneWrite = std::max<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count(), 1000);

    // A fixed seed repeats the random sequence, but the delays still scale with the measured time,
    // and where a kill lands depends on the machine.
    std::mt19937 random(20240611);
    // Every other kill comes within the first half of a write, the others anywhere over twice
    // its time: before, during and after the rename.
    std::uniform_int_distribution<long> early(0, oneWrite / 2);
    std::uniform_int_distribution<long> anytime(0, 2 * oneWrite);
    int keptOld = 0, tookNew = 0, leftDebris = 0, iterations = 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(3000);
    // Each way ends after three seconds or 400 kills, whichever comes first.
    for (int i = 1; Clock::now() < deadline && i <= 400; ++i, ++iterations) {
      const Bytes attempt = Stamped(newBase, i);
      // The child sends one byte through this pipe once it holds the lock, so the delay counts
      // from about the start of the write and not from the fork.
      int ready[2];
      ASSERT_EQ(::pipe(ready), 0);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(ready[0]);
        // Each path of the child ends in _exit, so it cannot run on into the parent's test code.
        // The codes tell the causes apart: 2 for an exception, 3 for no lock, 4 for a failed pipe
        // write.
        try {
          const std::optional<FileLock> lock = FileLock::Acquire(target, std::chrono::seconds(5));
          if (!lock) ::_exit(3);
          if (::write(ready[1], "r", 1) != 1) ::_exit(4);
          ReplaceFileWhole(target, attempt);
        } catch (...) {
          ::_exit(2);
        }
        ::_exit(0);
      }
      ::close(ready[1]);
      char signal = 0;
      // The parent has closed its own writing end, so a child that ends early makes this read
      // return 0 and the test fail instead of hanging.
      ASSERT_EQ(::read(ready[0], &signal, 1), 1);
      ::close(ready[0]);
      ::usleep(static_cast<useconds_t>(i % 2 == 0 ? early(random) : anytime(random)));
      ::kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // Being killed and having finished with code 0 are both fine, as the delay may outlast the
      // write. The child stays unreaped until waitpid, so the kill could not hit another process
      // with a reused number.
      ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the write itself failed";

      // Read after the child is gone, so nothing can change the file during the comparison. A
      // mixture of old and new bytes matches neither pattern.
      const Bytes content = test::ReadFile(target);
      if (content == current) {
        ++keptOld;
      } else if (content == attempt) {
        ++tookNew;
      } else {
        FAIL() << NameOf(way) << ", kill " << i << ": the file is neither the old nor the new content ("
               << content.size() << " bytes)";
      }
      const std::vector<std::string> entries = Entries(dir.path());
      for (const std::string& entry : entries) {
        if (entry == "savedgames.ars") continue;
        ASSERT_TRUE(std::regex_match(entry, ours)) << NameOf(way) << ": " << entry;
        ++leftDebris;
      }

      // A new stamp for each round: content left from an earlier round would match neither of the
      // two expected ones.
      current = Stamped(oldBase, i);
      {
        // The next writer holds the lock, as every writer of a savegame does, and clears what
        // the killed one left.
        const std::optional<FileLock> lock = FileLock::Acquire(target, std::chrono::seconds(5));
        // Getting the lock also shows that the killed child's hold on it has ended.
        ASSERT_TRUE(lock);
        // The callback gets the part of a temporary name before ".sw2-temp-" and answers whether
        // the lock covers that file.
        RemoveLeftoversUnderLock(*lock, [](std::string_view owner) { return owner == "savedgames.ars"; });
        ReplaceFileWhole(target, current);
      }
      ASSERT_EQ(Entries(dir.path()), std::vector<std::string>{"savedgames.ars"}) << NameOf(way) << ", kill " << i;
    }
    std::cout << NameOf(way) << ": " << iterations << " kills, one write takes " << oneWrite << " us: " << keptOld
              << " kept the old file, " << tookNew << " had the new one, " << leftDebris
              << " left a temporary file that the next write removed\n";
    // Half of the kills aim at the first half of a write, so some must find the old file; without
    // one the test would have shown nothing about interrupted writes.
    EXPECT_GT(keptOld, 0) << NameOf(way);
    // Named files exist for the whole write: some kill must have caught one, or the removal
    // of leftovers went untested.
    if (way == TemporaryFiles::kNamedOnly) {
      EXPECT_GT(leftDebris, 0);
    }
  }
}

TEST(AtomicFileTest, TheLockHolderRemovesTheLeftoversOfTheLockedFileAndNothingElse) {
  ScratchDir dir;
  // Names with the number of an ended process and names with that of this running one are both
  // among the debris, so the removal cannot depend on whether the process lives.
  const std::string gone = std::to_string(GonePid());
  const std::string own = std::to_string(::getpid());
  const std::string prefix = "save.ars.sw2-temp-";
  test::WriteFile(dir / "outside", Text("outside"));
  // Under the lock, whatever process number a name carries (this system's or the other's), no
  // writer of the file is running: every one holds the lock while its file exists.
  const std::vector<std::string> removed = {prefix + gone + "-0", prefix + gone + "-17", prefix + "1-0",
                                            prefix + own + "-5", "save.ars.auto-20200102-030405.sw2-temp-7-1"};
  const std::vector<std::string> kept = {
      prefix + gone,            // not a name we make
      prefix + gone + "-",      // nor this
      prefix + gone + "-x",     //
      prefix + "-" + gone,      //
      prefix + gone + "-0.bak", //
      "xsave.ars.sw2-temp-" + gone + "-0",
      "other.ars.sw2-temp-" + gone + "-0",  // another file's: written under another lock, or none
      "save.ars.mine.sw2-temp-" + gone + "-0",  // not owned by the locked file (below)
      "save.ars.new-" + gone + "-0",
  };
  for (const std::string& name : removed) test::WriteFile(dir / name, Text("debris"));
  for (const std::string& name : kept) test::WriteFile(dir / name, Text("keep"));
  // The link and the folder have names of the right form, so it is their file type that must save
  // them.
  Link(dir / "outside", dir / (prefix + gone + "-1"));  // we never make links: not ours
  MakeFolder(dir / (prefix + gone + "-2"));             // nor folders

  // A plain replacement removes nothing: it cannot tell a live writer of the other system.
  ReplaceFileWhole(dir / "save.ars", Text("new"));
  for (const std::string& name : removed) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;

  const std::optional<FileLock> lock = FileLock::Acquire(dir / "save.ars", std::chrono::seconds(5));
  ASSERT_TRUE(lock);
  // Accepts two owners, the locked file and one automatic copy of it. "save.ars.mine" has a
  // well-formed temporary name as well, but is refused here and so stays.
  RemoveLeftoversUnderLock(*lock, [](std::string_view owner) {
    return owner == "save.ars" || owner == "save.ars.auto-20200102-030405";
  });

  std::vector<std::string> expected = kept;
  // Besides the kept names there remain the new target, the outside file, the link and the folder.
  // The lock file exists too, but Entries leaves it out.
  expected.insert(expected.end(), {"outside", "save.ars", prefix + gone + "-1", prefix + gone + "-2"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(dir.path()), expected);
  EXPECT_EQ(test::ReadFile(dir / "outside"), Text("outside"));
}

// The temporary names created in `folder` while `step` runs, from the folder's own events.
std::vector<std::string> TemporaryNamesCreated(const std::string& folder, const std::function<void()>& step) {
  // IN_NONBLOCK lets the read below fail once the queue is empty, which ends the loop; a blocking
  // one would wait for ever. The watch is set before the step, and the kernel queues the events
  // until they are read.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0) throw std::runtime_error("no inotify");
  ::inotify_add_watch(watch, folder.c_str(), IN_CREATE);
  step();
  std::vector<std::string> names;
  // The buffer is read as inotify_event structs, so it needs their alignment. One read can return
  // several events.
  alignas(inotify_event) char buffer[64 * 1024];
  ssize_t n;
  while ((n = ::read(watch, buffer, sizeof buffer)) > 0) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      // IN_CREATE covers files that are opened new and those that are linked into the folder, but
      // not the target of a rename. Both kinds of temporary name are thus seen.
      if (event->len > 0 && std::strstr(event->name, ".sw2-temp-") != nullptr) names.emplace_back(event->name);
      // `len` counts the name with its padding zeros, so events differ in size: a 16-byte header
      // and a `len` of 32 put the next event 48 bytes further on.
      p += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  return names;
}

TEST(AtomicFileTest, NamesTakenByPlantedLinksAreSkippedNeverWrittenThrough) {
  for (const TemporaryFiles way : kEveryWay) {
    WayOfTemporaryFiles using_(way);
    ScratchDir dir;
    const std::string target = dir / "save.ars";
    test::WriteFile(dir / "victim", Text("victim"));
    const std::vector<std::string> seen = TemporaryNamesCreated(dir.path(), [&] { ReplaceFileWhole(target, Text("one")); });
    // One write must use exactly one temporary name; the guess at the next name rests on that.
    ASSERT_EQ(seen.size(), 1u) << NameOf(way);
    // The name of the next write is the next number: plant links under it and the twenty after.
    const std::string used = seen[0];
    // The number after the last dash is the running one. From "save.ars.sw2-temp-4711-3" come
    // links with the endings -4 to -23; the part before it stays the same because the same process
    // writes again.
    const std::size_t dash = used.rfind('-');
    const int number = std::stoi(used.substr(dash + 1));
    std::vector<std::string> planted;
    for (int k = 1; k <= 20; ++k) {
      planted.push_back(used.substr(0, dash + 1) + std::to_string(number + k));
      Link(dir / "victim", dir / planted.back());
    }

    // The name this write would take first is now a link to `victim`. Opening it without an
    // exclusive create would put the new bytes into that file.
    ReplaceFileWhole(target, Text("two"));

    EXPECT_EQ(test::ReadFile(target), Text("two")) << NameOf(way);
    EXPECT_EQ(test::ReadFile(dir / "victim"), Text("victim")) << NameOf(way);
    // The links must still be there: a taken name is passed over, neither removed nor replaced.
    for (const std::string& name : planted) {
      EXPECT_TRUE(S_ISLNK(InfoOf(dir / name).st_mode)) << NameOf(way) << ": " << name;
    }
  }
}

}  // namespace
}  // namespace sw2
