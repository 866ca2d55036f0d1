/*
 * Replaces the process-wide SIGXFSZ action with SIG_IGN, which also survives an exec.
 */
#include "platform/file_size_signal.h"

#include <signal.h>

namespace sw2 {

void IgnoreFileSizeSignal() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace sw2
