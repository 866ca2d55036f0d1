// Starting the game through the shell: ShellExecuteW's "open" on carma2.exe in the game folder.
#include "platform/shell_launch.h"

#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/running_game.h"
#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

// What the stand-in game wrote about how it was started, once it has.
std::optional<std::wstring> WaitForReport(const std::string& file) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (test::FileExists(file)) {
      const test::Bytes bytes = test::ReadFile(file);
      return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

TEST(ShellLaunchWindows, StartsTheGameInItsFolderWithoutParameters) {
  test::ScratchDir dir;
  const std::string game = dir / "Spiele\\Jürgen\\Carma2\\";
  test::CreateFolders(game);
  test::WriteFile(game + "carma2.exe", test::ReadFile(test::ProgramFolder() + "sw2_launch_probe.exe"));

  const int result = ShellOpen(game + "carma2.exe", game);
  EXPECT_GT(result, 32) << "the shell's result code";
  // COM, set up for the shell's call, is ended again: the thread is as it was.
  EXPECT_EQ(::CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  ::CoUninitialize();
  const std::optional<std::wstring> report = WaitForReport(game + "launched.txt");
  ASSERT_TRUE(report.has_value()) << "the game never started in its folder";
  // The folder it ran in, and no argument after it.
  wchar_t expected[MAX_PATH];
  ::GetFullPathNameW(test::Widen(dir / "Spiele\\Jürgen\\Carma2").c_str(), MAX_PATH, expected, nullptr);
  EXPECT_EQ(::CompareStringOrdinal(report->c_str(), -1, expected, -1, TRUE), CSTR_EQUAL)
      << test::Narrow(*report) << " is not " << test::Narrow(expected);
  // The stand-in is named like the game: the test ends when it has, so that no later look at
  // the processes (of this program's tests or of another running beside) takes it for the game.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (GameIsRunning() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(GameIsRunning()) << "the stand-in game never ended";
}

TEST(ShellLaunchWindows, AMissingGameGivesTheShellsFileNotFound) {
  test::ScratchDir dir;
  EXPECT_EQ(ShellOpen(dir / "carma2.exe", dir.path()), 2);  // SE_ERR_FNF
  EXPECT_LE(ShellOpen(dir / "Carma2\\carma2.exe", dir.path()), 32);
}

}  // namespace
}  // namespace sw2
