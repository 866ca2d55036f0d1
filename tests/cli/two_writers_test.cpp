// Two command lines changing slots of one savegame at the same moment, as two scripts would:
// they take turns through the savegame's lock, and no change told done is lost. The same test
// on both systems: each starts the program its own way (cli_process.h).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "platform/path_text.h"
#include "savegame/demo_savegame.h"
#include "savegame/slot.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

#ifdef _WIN32
constexpr auto kLoopTime = std::chrono::seconds(8);  // each process start under Wine costs a good part of a second
#else
constexpr auto kLoopTime = std::chrono::milliseconds(2500);
#endif

struct SetLoop {
  int succeeded = 0;
  int refused = 0;
  int lost = 0;
  std::vector<std::string> refusals;
};

TEST(TwoWriters, TwoCommandLinesChangingSlotsAtOnceLoseNoChange) {
  test::ScratchDir dir;
  const std::string game = dir / "Carma2/";
  const std::string home = dir / "home/";
  std::filesystem::create_directories(PathFromUtf8(game + "data"));
  std::filesystem::create_directories(PathFromUtf8(home));
  const std::string savegame = game + "data/savedgames.ars";
  test::WriteFile(savegame, MakeDemoSavegame());
  // A read can meet the other loop's rename of the savegame (Windows refuses it at that
  // moment): it is tried again.
  const auto savedMoney = [&](int slot) {
    for (int attempt = 1;; ++attempt) {
      try {
        const test::Bytes saved = test::ReadFile(savegame);
        return Slot(std::span<const std::uint8_t>(saved).subspan(static_cast<std::size_t>(slot - 1) * 808, 808)).Money();
      } catch (const std::runtime_error&) {
        if (attempt == 50) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  };
  const auto loop = [&](int slot, SetLoop& result) {
    std::optional<std::int32_t> expected;
    const auto deadline = std::chrono::steady_clock::now() + kLoopTime;
    for (int i = 1; std::chrono::steady_clock::now() < deadline; ++i) {
      if (expected && savedMoney(slot) != *expected) ++result.lost;
      const test::CliRun run = test::RunCli({"--game", game, "set", std::to_string(slot), "money=" + std::to_string(i)}, home);
      if (run.status == 0) {
        ++result.succeeded;
        expected = i;
      } else {
        ++result.refused;
        result.refusals.push_back(run.err);
      }
    }
    if (expected && savedMoney(slot) != *expected) ++result.lost;
  };
  SetLoop first, second;
  std::thread other([&] { loop(2, second); });
  loop(1, first);
  other.join();
  std::cout << "slot 1: " << first.succeeded << " changes, " << first.refused << " refused; slot 2: "
            << second.succeeded << " changes, " << second.refused << " refused\n";
  EXPECT_EQ(first.lost, 0);
  EXPECT_EQ(second.lost, 0);
  EXPECT_GT(first.succeeded, 2);
  EXPECT_GT(second.succeeded, 2);
  // A refusal is allowed only as a failure that says why.
  for (const std::string& refusal : first.refusals) EXPECT_NE(refusal, "") << "refused without a word";
  for (const std::string& refusal : second.refusals) EXPECT_NE(refusal, "") << "refused without a word";
}

}  // namespace
}  // namespace sw2
