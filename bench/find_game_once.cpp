// One game search in a fresh process, for measuring its time and peak memory from outside
// (/usr/bin/time -v find_game_once <home>) on homes that game_finder_bench does not build.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "install/game_finder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: find_game_once <home folder>\n");
    return 2;
  }
  const std::string home = argv[1];
  const auto start = std::chrono::steady_clock::now();
  const auto installs = sw2::FindGameInstalls([&](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return home;
    return std::nullopt;
  });
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  std::printf("%zu found in %.1f ms\n", installs.size(), elapsed.count());
  return 0;
}
