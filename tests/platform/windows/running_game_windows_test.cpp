// Seeing the game in the system's process list: a program file named CARMA2_HW.EXE counts
// while it runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/running_game.h"
#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

using namespace std::chrono_literals;

// Asks GameIsRunning() until it gives `expected`, for up to five seconds (a process start
// under Wine takes a good part of a second).
bool BecomesRunning(bool expected) {
  for (int i = 0; i < 100; ++i) {
    if (GameIsRunning() == expected) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

TEST(RunningGameWindows, AProgramNamedAfterTheGameIsSeenWhileItRuns) {
  ASSERT_FALSE(GameIsRunning()) << "a game process runs on this machine already";
  test::ScratchDir dir;
  // Any program that keeps running will do: the replacement loop, under the game's name.
  const std::string game = dir / "CARMA2_HW.EXE";
  ASSERT_TRUE(::CopyFileW(test::Widen(test::ProgramFolder() + "sw2_replace_loop.exe").c_str(),
                          test::Widen(game).c_str(), FALSE));
  std::wstring commandLine = test::CommandLine({game, dir / "target", "16"});
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
  EXPECT_TRUE(BecomesRunning(true));
  ::TerminateProcess(process.hProcess, 1);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  EXPECT_TRUE(BecomesRunning(false));
}

}  // namespace
}  // namespace sw2
