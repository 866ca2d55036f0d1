// sw2_replace_loop <target> <bytes>: replaces <target> whole under its lock, over and over, with one of two
// contents of <bytes> bytes each, until it is killed. The kill test ends it at random moments
// and then finds the target's old content or one of the two, never anything else.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/command_line.h"
#include "platform/file_lock.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> args = sw2::CommandLineArguments(argc, argv);
  if (args.size() != 2) return 2;
  const std::size_t size = std::stoul(args[1]);
  std::vector<std::uint8_t> contents[2] = {std::vector<std::uint8_t>(size), std::vector<std::uint8_t>(size)};
  for (std::size_t i = 0; i < size; ++i) {
    contents[0][i] = static_cast<std::uint8_t>(i * 7 + 1);
    contents[1][i] = static_cast<std::uint8_t>(i * 13 + 2);
  }
  // Under the file's lock, as every writer of a savegame does.
  for (unsigned round = 0;; ++round) {
    const auto lock = sw2::FileLock::Acquire(args[0], std::chrono::seconds(60));
    if (!lock) return 3;
    sw2::ReplaceFileWhole(args[0], contents[round % 2]);
  }
}
