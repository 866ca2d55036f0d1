// Seeing the game run: its program names in any letter case, a process of /proc named after
// the game (as Wine and Proton name it) or started with its Windows path, while it has a
// command line.
#include "platform/running_game.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "support/test_files.h"

namespace sw2 {
namespace {

TEST(RunningGameTest, TheGamesProgramsAreKnownByTheirFileName) {
  const std::pair<const char*, bool> cases[] = {
      {"CARMA2_HW.EXE", true},
      {"carma2_sw.exe", true},
      {"Carma2.exe", true},
      {"C:\\Games\\Carmageddon2\\CARMA2_HW.EXE", true},
      {"Z:\\home\\max\\GOG Games\\Carma2\\carma2.exe", true},
      {"/home/max/.wine/drive_c/Carma2/CARMA2_HW.EXE", true},
      {"CARMA2_HW.EXE.bak", false},
      {"carma2", false},
      {"wine64-preloader", false},
      {"", false},
  };
  for (const auto& [path, game] : cases) EXPECT_EQ(IsGameProgram(path), game) << path;
}

// Slot after slot patched in a moment takes one look at the processes; a look older than its
// time is made anew.
TEST(RunningGameTest, ALookStandsForItsTimeOnly) {
  int looks = 0;
  bool running = false;
  const auto look = [&] {
    ++looks;
    return running;
  };
  std::function<bool()> standing = LookStandingFor(look, std::chrono::hours(1));
  EXPECT_FALSE(standing());
  running = true;
  EXPECT_FALSE(standing()) << "the first look stands";
  EXPECT_EQ(looks, 1);

  std::function<bool()> fresh = LookStandingFor(look, std::chrono::milliseconds(0));
  EXPECT_TRUE(fresh());
  running = false;
  EXPECT_FALSE(fresh());
  EXPECT_EQ(looks, 3);
}

TEST(RunningGameTest, AProcessIsTheGameByItsNameOrItsCommandLinesFirstWord) {
  struct Case {
    const char* what;
    std::string comm;
    std::string cmdline;
    bool running;
  };
  const Case cases[] = {
      {"named after the game's file", "CARMA2_HW.EXE\n", std::string("wine64-preloader\0x", 18), true},
      {"started with its Windows path", "wine64-preload\n",
       std::string("C:\\Games\\Carma2\\CARMA2_SW.EXE\0-nosound\0", 39), true},
      {"the game's name later on its command line only", "wine\n",
       std::string("wine\0CARMA2_HW.EXE\0", 19), false},
      {"no such process", "bash\n", std::string("/bin/bash\0", 10), false},
      {"named after the game but ended (no command line, as a thread of the kernel)", "CARMA2_HW.EXE\n", "",
       false},
  };
  for (const Case& c : cases) {
    test::ScratchDir proc;
    std::filesystem::create_directories(proc / "4711");
    std::filesystem::create_directories(proc / "self");
    test::WriteFile(proc / "4711/comm", test::Bytes(c.comm.begin(), c.comm.end()));
    test::WriteFile(proc / "4711/cmdline", test::Bytes(c.cmdline.begin(), c.cmdline.end()));
    // Not a process: a folder that is not numbered, even with the game's name in it.
    test::WriteFile(proc / "self/comm", test::Bytes{'C', 'A', 'R', 'M', 'A', '2', '.', 'E', 'X', 'E'});
    EXPECT_EQ(GameIsRunningIn(proc.path()), c.running) << c.what;
  }
}

TEST(RunningGameTest, ARealProcessNamedAfterTheGameIsSeenWhileItRuns) {
  ASSERT_FALSE(GameIsRunning()) << "a game process runs on this machine already";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::prctl(PR_SET_NAME, "CARMA2_HW.EXE");
    [[maybe_unused]] const ssize_t ignored = ::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  EXPECT_TRUE(GameIsRunning());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(GameIsRunning());
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace sw2
