// `slotwright2-cli watch` as a script uses it: a real process, a savegame the game appends to.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <span>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "savegame/demo_savegame.h"
#include "savegame/slot.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using namespace std::chrono_literals;
using test::Bytes;

// The watch command running in a process of its own, its output read line by line.
class WatchProcess {
 public:
  // Runs the program with its standard output and standard error each on a pipe whose read end the
  // test keeps. When a pipe cannot be made, the descriptors stay -1.
  explicit WatchProcess(std::vector<std::string> args) {
    int out[2], err[2];
    // Close-on-exec keeps the pipe ends out of the program, apart from the copies that dup2 makes
    // as 1 and 2, which lose that flag.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The path must go in before the pointers below are taken: an insert moves the strings.
    args.insert(args.begin(), SW2_CLI_PATH);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // HOME is all the environment the program gets, so no variable of the shell that runs the
    // tests can change the result.
    char home[] = "HOME=/nonexistent";
    char* envp[] = {home, nullptr};
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // The write ends were closed just above, so when the program ends, read reports the end of the
    // output and NextLine returns at once instead of waiting out its patience.
    out_ = out[0];
    err_ = err[0];
  }
  ~WatchProcess() {
    // A process that Status has already reaped must not be signalled: its number may belong to
    // another process by now.
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
    ::close(err_);
  }
  // The next line of standard output (or of standard error), "" when none came within `patience`.
  std::string OutLine(std::chrono::milliseconds patience = 10s) { return NextLine(out_, outBuffer_, patience); }
  std::string ErrLine(std::chrono::milliseconds patience = 10s) { return NextLine(err_, errBuffer_, patience); }
  // Waits for the process to end by itself; its exit status, or -1 when it did not end in time.
  int Status(std::chrono::milliseconds patience = 10s) {
    // waitpid has no time limit of its own, so it is asked every 10 ms: a patience of 100 ms makes
    // ten tries.
    for (auto waited = 0ms; waited < patience; waited += 10ms) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        // An end by signal is told as a shell tells it: SIGKILL, number 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      ::usleep(10000);
    }
    return -1;
  }

 private:
  // Reads until the buffer holds a newline, then hands out the first line without it. What follows
  // stays in the buffer for the next call, and so does an unfinished line when time runs out. The
  // end of the output and an empty line both give "" as well.
  static std::string NextLine(int fd, std::string& buffer, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (buffer.find('\n') == std::string::npos) {
      // Counted anew each round, so output that trickles in without a newline cannot stretch the
      // patience.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd waiting{fd, POLLIN, 0};
      // The check for time left comes first because poll takes a negative timeout as waiting
      // without end.
      if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return "";
      char chunk[4096];
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n <= 0) return "";
      buffer.append(chunk, static_cast<std::size_t>(n));
    }
    const std::size_t end = buffer.find('\n');
    std::string line = buffer.substr(0, end);
    buffer.erase(0, end + 1);
    return line;
  }
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  // Set once Status has collected the exit status; the destructor then has nothing to kill.
  bool ended_ = false;
  std::string outBuffer_, errBuffer_;
};

class WatchTest : public ::testing::Test {
 protected:
  WatchTest() {
    ::mkdir((game_ / "data").c_str(), 0777);
    test::WriteFile(SavePath(), MakeDemoSavegame());
  }
  std::string SavePath() const { return game_ / "data/savedgames.ars"; }
  // Counts whole records: the division drops one that is only partly written.
  int Slots() const { return static_cast<int>(test::ReadFile(SavePath()).size() / SlotRecordSize); }
  // The game's save: one record appended to the file it has open ("ab+"), in `parts` writes.
  void GameSaves(const std::u16string& player, std::int32_t money, int parts = 1) {
    // The first demo record serves as the template, and only name and money are changed in it.
    const Bytes demo = MakeDemoSavegame();
    Slot slot(std::span<const std::uint8_t>(demo).subspan(0, SlotRecordSize));
    slot.SetPlayerName(player);
    slot.SetMoney(money);
    std::FILE* file = std::fopen(SavePath().c_str(), "ab+");
    ASSERT_NE(file, nullptr);
    const std::size_t part = slot.bytes().size() / static_cast<std::size_t>(parts);
    for (int i = 0; i < parts; ++i) {
      // The last part takes what the division left over: 808 bytes in 3 parts go out as 269, 269
      // and 270.
      const std::size_t size = i + 1 == parts ? slot.bytes().size() - part * static_cast<std::size_t>(i) : part;
      std::fwrite(slot.bytes().data() + part * static_cast<std::size_t>(i), 1, size, file);
      // Without the flush the C library could hold the parts back and write them together at
      // fclose.
      std::fflush(file);
      // The pause gives the watching process time to meet the file with a record cut short.
      if (i + 1 < parts) ::usleep(50000);
    }
    std::fclose(file);
  }
  test::ScratchDir game_;
};

TEST_F(WatchTest, OnceEndsAfterTheNextSaveWithItsFieldsAsJson) {
  const int before = Slots();
  WatchProcess watch({"--game", game_.path(), "watch", "--json", "--once"});
  // Waiting for this line also sets the order: a record appended before the program has counted
  // the slots would be taken for an old one.
  ASSERT_EQ(watch.ErrLine().rfind("Watching " + SavePath() + " (" + std::to_string(before) + " slots)", 0), 0u);
  GameSaves(u"Max", 4242);
  const nlohmann::json save = nlohmann::json::parse(watch.OutLine());
  EXPECT_EQ(save["slot"], before + 1);
  EXPECT_EQ(save["player"], "Max");
  EXPECT_EQ(save["money"], 4242);
  EXPECT_EQ(save["newest"], true);
  EXPECT_TRUE(save.contains("current_race") && save.contains("current_car") && save.contains("races_finished"));
  EXPECT_EQ(watch.Status(), 0);
}

TEST_F(WatchTest, EverySaveIsPrintedOnceAndAReplacedSavegameIsCountedAnew) {
  const int before = Slots();
  WatchProcess watch({"--game", game_.path(), "watch"});
  ASSERT_NE(watch.ErrLine(), "");
  GameSaves(u"Max", 100);
  // rfind with position 0 tests whether the line begins with the text; the race after it is left
  // open.
  EXPECT_EQ(watch.OutLine().rfind("Slot " + std::to_string(before + 1) + " > Max: money 100, race ", 0), 0u);
  // A save written in parts: printed once, when it is whole.
  GameSaves(u"Rusty", 200, 3);
  EXPECT_EQ(watch.OutLine().rfind("Slot " + std::to_string(before + 2) + " > Rusty: money 200", 0), 0u);
  // Replaced by another program with fewer slots: no save, a note, and the count from there.
  const Bytes now = test::ReadFile(SavePath());
  // The first two records, cut at a record boundary.
  const Bytes shorter(now.begin(), now.begin() + 2 * SlotRecordSize);
  test::WriteFile(game_ / "data/replacement", shorter);
  // rename puts the new file under the savegame's name in one step, so the program cannot meet it
  // half written.
  ASSERT_EQ(std::rename((game_ / "data/replacement").c_str(), SavePath().c_str()), 0);
  // Read before the next save, so that Eve's record comes on top of the two slots already counted
  // and is told as slot 3.
  EXPECT_EQ(watch.ErrLine(), "The savegame was replaced; it now holds 2 slots.");
  GameSaves(u"Eve", 300);
  EXPECT_EQ(watch.OutLine().rfind("Slot 3 > Eve: money 300", 0), 0u);
  EXPECT_EQ(watch.OutLine(300ms), "") << "nothing more was saved";
  // Here -1 is the wanted answer: the process still runs, and the destructor ends it.
  EXPECT_EQ(watch.Status(100ms), -1) << "it watches on until it is ended";
}

}  // namespace
}  // namespace sw2
