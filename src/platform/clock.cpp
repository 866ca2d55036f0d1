/*
 * Splits the system clock's time into local calendar fields.
 */
#include "platform/clock.h"

#include <ctime>

namespace sw2 {

LocalDateTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: 124, 0 becomes 2024, 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace sw2
