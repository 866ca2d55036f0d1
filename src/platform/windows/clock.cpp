/*
 * Takes the local time in one system call, so its fields agree; milliseconds are dropped.
 */
#include "platform/clock.h"

#include <windows.h>

namespace sw2 {

LocalDateTime LocalNow() {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

}  // namespace sw2
