// slotwright2-cli: the editor's commands for terminals and scripts.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "platform/executable_path.h"
#include "platform/version_info.h"

// The same version record as the editor's, read back by --version.
SW2_DEFINE_VERSION_RECORD(SW2_VERSION_MAJOR, SW2_VERSION_MINOR, SW2_VERSION_PATCH, SW2_VERSION_TWEAK);

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string executable;
  try {
    executable = sw2::ExecutablePath();
  } catch (const std::exception&) {
    executable = argv[0];
  }
  return sw2::cli::RunCli(args, executable, std::cout, std::cerr);
}
