#pragma once
// The local date and time, injectable so that time-stamped names can be tested.
#include <functional>

namespace sw2 {

struct LocalDateTime {
  int year = 0;    // four digits
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59 (60 in a leap second)
};

using Clock = std::function<LocalDateTime()>;

// The system's current local time.
LocalDateTime LocalNow();

}  // namespace sw2
