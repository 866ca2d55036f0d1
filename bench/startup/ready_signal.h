#pragma once
// How a start-up probe tells the benchmark the moment it reached what is timed (its window's
// first frame with slot 1 and both pictures; the minimal window's first frame, as
// ready_after_frame.h finds them): one byte on the descriptor named by
// SW2_READY_FD, written just before the probe ends. The benchmark stops its clock there, so
// that what the process's end costs (the system tearing down the watch on the savegame's
// folder takes some 14 ms on a busy machine) is not counted as start-up. Without the variable
// (under callgrind, by hand) nothing is written.
#include <unistd.h>

#include <cstdlib>

inline void SayReady() {
  if (const char* fd = std::getenv("SW2_READY_FD")) {
    const char ready = 1;
    [[maybe_unused]] const ssize_t written = ::write(std::atoi(fd), &ready, 1);
  }
}
