#include "platform/running_game_ahead.h"

#include <future>
#include <memory>
#include <system_error>
#include <utility>

namespace sw2 {

std::function<bool()> LookedUpAhead(std::function<bool()> look) {
  auto first = std::make_shared<std::future<bool>>();
  try {
    *first = std::async(std::launch::async, look);
  } catch (const std::system_error&) {
    // No thread to be had: the first call looks as every later one does.
  }
  return [first, look = std::move(look)] {
    if (!first->valid()) return look();
    return first->get();  // leaves the future empty: later calls look anew
  };
}

}  // namespace sw2
