// A look at the running processes that stands for a while: the same on every system.
#include "platform/running_game.h"

#include <utility>

namespace sw2 {

std::function<bool()> LookStandingFor(std::function<bool()> look, std::chrono::milliseconds validity) {
  struct Answer {
    std::chrono::steady_clock::time_point lookedAt;
    bool running = false;
    bool looked = false;
  };
  return [look = std::move(look), validity, answer = Answer{}]() mutable {
    const auto now = std::chrono::steady_clock::now();
    if (!answer.looked || now - answer.lookedAt >= validity) answer = {now, look(), true};
    return answer.running;
  };
}

}  // namespace sw2
