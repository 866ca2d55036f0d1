#include "platform/file_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <vector>
#include <string>

#include "platform/errors.h"
#include "support/error_text.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::Bytes;
using test::ScratchDir;

using test::MessageOf;

// A child process that holds the lock of `file` for `hold`, started once it has it.
pid_t HoldLockInChild(const std::string& file, std::chrono::milliseconds hold) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    const std::optional<FileLock> lock = FileLock::Acquire(file, 0ms);
    if (::write(ready[1], lock ? "y" : "n", 1) != 1) ::_exit(1);
    ::usleep(static_cast<useconds_t>(std::chrono::microseconds(hold).count()));
    ::_exit(0);
  }
  ::close(ready[1]);
  char answer = 0;
  if (::read(ready[0], &answer, 1) != 1) answer = 0;
  ::close(ready[0]);
  return answer == 'y' ? child : -1;
}

int WaitFor(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(FileLockTest, AnotherProcessHoldingTheLockMakesUsWaitAndThenRefuses) {
  ScratchDir dir;
  ::mkdir((dir / "data").c_str(), 0777);
  const std::string file = dir / "data/savedgames.ars";
  test::WriteFile(file, Bytes{1, 2, 3});

  // Held for 300 ms: a wait of a second gets it once the holder is done.
  pid_t child = HoldLockInChild(file, 300ms);
  ASSERT_GT(child, 0);
  auto started = Clock::now();
  std::optional<FileLock> lock = FileLock::Acquire(file, 1000ms);
  EXPECT_TRUE(lock.has_value());
  EXPECT_GE(Clock::now() - started, 150ms) << "got the lock while another process held it";
  lock.reset();
  WaitFor(child);

  // Held for longer than we wait: nothing, after the wait. Another path to the same file (a
  // link in another folder) meets the same lock.
  ASSERT_EQ(::symlink(file.c_str(), (dir / "link.ars").c_str()), 0);
  child = HoldLockInChild(dir / "link.ars", 1500ms);
  ASSERT_GT(child, 0);
  started = Clock::now();
  EXPECT_FALSE(FileLock::Acquire(file, 200ms).has_value());
  EXPECT_GE(Clock::now() - started, 200ms);
  // A killed holder releases it at once.
  ::kill(child, SIGKILL);
  WaitFor(child);
  EXPECT_TRUE(FileLock::Acquire(file, 0ms).has_value());

  // The file is not touched; the empty lock file beside it stays for the next holder.
  EXPECT_EQ(test::ReadFile(file), (Bytes{1, 2, 3}));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"savedgames.ars", "savedgames.ars.sw2-lock"}));
  EXPECT_EQ(std::filesystem::file_size(dir / "data/savedgames.ars.sw2-lock"), 0u);
  EXPECT_EQ(MessageOf([&] { FileLock::Acquire(dir / "nowhere/savedgames.ars", 0ms); }),
            "Invalid file name - " + dir / "nowhere/savedgames.ars");
}

// The Windows programs (under Wine) lock byte 0 of the lock file with LockFileEx, which Wine's
// server turns into a POSIX record lock: the lock here must conflict with one, as flock()
// would not. A child holding such a record lock stands in for the Windows program.
TEST(FileLockTest, ARecordLockOnTheLockFileAsWineTakesItExcludesUs) {
  ScratchDir dir;
  const std::string file = dir / "savedgames.ars";
  test::WriteFile(file, Bytes{1});
  ASSERT_TRUE(FileLock::Acquire(file, 0ms).has_value());  // makes the lock file
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open((dir / "savedgames.ars.sw2-lock").c_str(), O_RDWR);
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    const bool locked = fd >= 0 && ::fcntl(fd, F_SETLK, &range) == 0;
    if (::write(ready[1], locked ? "y" : "n", 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(answer, 'y');
  EXPECT_FALSE(FileLock::Acquire(file, 100ms).has_value());
  ::kill(child, SIGKILL);
  WaitFor(child);
  EXPECT_TRUE(FileLock::Acquire(file, 0ms).has_value());
}

// The lock file's name is ours, but someone may have planted something there: no link is
// followed and nothing but a regular file is taken, and nothing waits on a FIFO.
TEST(FileLockTest, ALinkFolderOrFifoAtTheLockFilesNameIsRefused) {
  ScratchDir dir;
  const std::string file = dir / "savedgames.ars";
  test::WriteFile(file, Bytes{1});
  test::WriteFile(dir / "victim", Bytes{7});
  const std::string lockFile = dir / "savedgames.ars.sw2-lock";
  for (const std::string kind : {"link", "fifo", "folder"}) {
    std::filesystem::remove_all(lockFile);
    if (kind == "link") {
      ASSERT_EQ(::symlink((dir / "victim").c_str(), lockFile.c_str()), 0);
    } else if (kind == "fifo") {
      ASSERT_EQ(::mkfifo(lockFile.c_str(), 0666), 0);
    } else if (kind == "folder") {
      ASSERT_EQ(::mkdir(lockFile.c_str(), 0777), 0);
    }
    EXPECT_EQ(MessageOf([&] { FileLock::Acquire(file, 0ms); }), "File access denied") << kind;
  }
  EXPECT_EQ(test::ReadFile(dir / "victim"), Bytes{7});
}

}  // namespace
}  // namespace sw2
