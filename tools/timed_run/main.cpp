// sw2_timed_run RESULT_FILE PROGRAM [ARGUMENTS...]
//
// Runs PROGRAM once, its standard streams this program's, and writes "<seconds> <peak KB>" to
// RESULT_FILE: the wall clock from just before its process is made to just after it ended, and
// its peak resident memory (what /usr/bin/time prints as %M). The timer's own start is not in
// the figure: timed through /usr/bin/time, a command of a millisecond or two carries that
// program's start as well, as large as its own, and every ratio between two such commands
// comes out nearer 1 than the commands are. Exits with PROGRAM's status (128 + the signal that
// ended it), or 127 when it could not be started.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sw2_timed_run RESULT_FILE PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  std::FILE* result = std::fopen(argv[1], "w");
  if (result == nullptr) {
    std::fprintf(stderr, "sw2_timed_run: %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ);
  if (spawned != 0) {
    std::fprintf(stderr, "sw2_timed_run: %s: %s\n", argv[2], std::strerror(spawned));
    return 127;
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "sw2_timed_run: waiting for %s: %s\n", argv[2], std::strerror(errno));
      return 2;
    }
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::fprintf(result, "%.6f %ld\n", seconds.count(), usage.ru_maxrss);
  if (std::fclose(result) != 0) {
    std::fprintf(stderr, "sw2_timed_run: %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
