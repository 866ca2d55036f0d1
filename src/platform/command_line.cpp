/*
 * Copies argv into owned strings; the console functions do no work.
 */
#include "platform/command_line.h"

namespace sw2 {

std::vector<std::string> CommandLineArguments(int argc, char* argv[]) {
  // With argc 0, argv + 1 would lie beyond argv + argc.
  if (argc <= 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

void UseUtf8Console() {}

bool IsOnlyProcessOnConsole() { return false; }

void WaitForKeyPress() {}

}  // namespace sw2
