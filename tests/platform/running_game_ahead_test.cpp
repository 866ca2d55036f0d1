// The look begun ahead: its answer is the first call's, taken from another thread, and every
// later call looks anew.
#include "platform/running_game_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace sw2 {
namespace {

TEST(RunningGameAheadTest, TheFirstCallTakesTheLookBegunAheadAndLaterCallsLookAnew) {
  std::atomic<int> looks{0};
  std::vector<std::thread::id> lookers(3);
  const auto look = [&] {
    const int n = looks++;
    lookers[n] = std::this_thread::get_id();
    return n == 0;  // the game ran at the first look only
  };
  const auto gameIsRunning = LookedUpAhead(look);
  EXPECT_TRUE(gameIsRunning());
  EXPECT_NE(lookers[0], std::this_thread::get_id());
  EXPECT_FALSE(gameIsRunning());
  EXPECT_FALSE(gameIsRunning());
  EXPECT_EQ(looks, 3);
  EXPECT_EQ(lookers[2], std::this_thread::get_id());
}

TEST(RunningGameAheadTest, TheLookBegunAheadIsWaitedForWhenTheFunctionGoesUntaken) {
  std::atomic<bool> done{false};
  {
    const auto gameIsRunning = LookedUpAhead([&] {
      // Long enough that a function that left the look running would be gone before it ends.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      done = true;
      return true;
    });
  }
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace sw2
