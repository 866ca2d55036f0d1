#pragma once
// The text a step failed with, for tables of error cases.
#include <exception>
#include <functional>
#include <string>

#include "platform/errors.h"

namespace sw2::test {

// The message of what `step` raised, or "no error".
inline std::string MessageOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace sw2::test
