/*
 * Tells from a pid whether its process has ended, polling its handle without waiting.
 */
#include "platform/process_and_links.h"

#include <windows.h>

namespace sw2 {

bool ProcessIsGone(std::uint32_t pid) {
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
  // This error means no such pid; other failures, such as denied access, count as still running.
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

}  // namespace sw2
