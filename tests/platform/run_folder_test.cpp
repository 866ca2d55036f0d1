#include "platform/run_folder.h"

#include <signal.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <filesystem>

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
      EXPECT_TRUE(std::regex_match(folder->substr(dir.path().size()), std::regex("slotwright2-run-" + std::to_string(::getpid()) + "-[A-Za-z0-9]{6}/")))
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

// A process id that no process has now: a child that has ended and been reaped.
pid_t GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Killed runs leave their folders; the next run removes those of processes that are gone, and
// nothing else: not a running process's folder, not a link or file under such a name, not a
// name the program does not make.
TEST(RunFolderTest, FoldersOfEndedRunsAreRemovedAtTheNextStart) {
  namespace fs = std::filesystem;
  ScratchDir dir;
  const std::string gone = std::to_string(GonePid());
  const pid_t sleeper = ::fork();
  if (sleeper == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string running = std::to_string(sleeper);
  const std::string abandoned = dir / ("slotwright2-run-" + gone + "-aB3xyz");
  fs::create_directories(abandoned + "/nested/deeper");
  test::WriteFile(abandoned + "/0", std::vector<std::uint8_t>(808, 1));
  test::WriteFile(abandoned + "/nested/deeper/1", {});
  ::chmod((abandoned + "/nested").c_str(), 0500);  // a read-only subfolder of a killed delete
  fs::create_directories(dir / "elsewhere");
  test::WriteFile(dir / "elsewhere/keep", {});
  const std::vector<std::string> staying = {
      "slotwright2-run-" + running + "-Qw9rt1",  // a run that is still going
      "slotwright2-run-abcdef",                  // no pid in it
      "slotwright2-run-" + gone + "-abc",        // not our ending
      "slotwright2-run-0" + gone + "-abcdef",    // a pid is not written so
      "slotwright2-run-" + gone + "-fileXY",     // a file, not a folder
      "slotwright2-run-" + gone + "-linkXY",     // a link to a folder elsewhere
      "my-slotwright2-run-" + gone + "-abcdef",
  };
  for (const std::string& name : staying) {
    if (name.find("fileXY") != std::string::npos) {
      test::WriteFile(dir / name, {});
    } else if (name.find("linkXY") != std::string::npos) {
      fs::create_directory_symlink(dir / "elsewhere", dir / name);
    } else {
      fs::create_directories(dir / name);
    }
  }

  const std::optional<std::string> made = CreateRunFolder(dir.path());
  ASSERT_TRUE(made.has_value());
  EXPECT_FALSE(fs::exists(abandoned));
  for (const std::string& name : staying) EXPECT_TRUE(fs::exists(fs::symlink_status(dir / name))) << name;
  EXPECT_TRUE(fs::exists(dir / "elsewhere/keep"));
  EXPECT_EQ(RemoveAbandonedRunFolders(dir.path()), 0u) << "our own folder stays while we run";
  EXPECT_TRUE(fs::exists(*made));
  ::kill(sleeper, SIGKILL);
  ::waitpid(sleeper, nullptr, 0);
  EXPECT_EQ(RemoveAbandonedRunFolders(dir.path()), 1u) << "the sleeper has ended now";
  EXPECT_FALSE(fs::exists(dir / staying[0]));
}

// A run ended by SIGTERM, SIGINT or SIGHUP removes its folder and still ends by that signal,
// also while it keeps adding working files to it (as "delete" does, one file per slot).
TEST(RunFolderTest, ASignalledRunRemovesItsFolder) {
  namespace fs = std::filesystem;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    ScratchDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::signal(signal, SIG_DFL);
      RemoveRunFoldersOnTermination();
      const std::optional<std::string> folder = CreateRunFolder(dir.path());
      if (!folder) ::_exit(3);
      [[maybe_unused]] const ssize_t written = ::write(ready[1], "r", 1);
      for (unsigned n = 0;; ++n) {
        const int fd = ::open((*folder + std::to_string(n)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) ::close(fd);
      }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::usleep(20000);  // some hundreds of working files by now
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

}  // namespace
}  // namespace sw2
