// slotwright2-cli: the editor's commands for terminals and scripts.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "platform/command_line.h"
#include "platform/executable_path.h"
#include "platform/file_size_signal.h"

int main(int argc, char* argv[]) {
  // A write beyond a file size limit then fails with an error instead of ending the program.
  sw2::IgnoreFileSizeSignal();
  sw2::UseUtf8Console();
  // The standard streams keep buffers of their own, written whole at a flush or at the end.
  // Through C's stdout, the Windows runtime writes a console (and NUL, which it takes for one)
  // a character at a time, each write asking the console for its mode: 700 round trips to
  // Wine's server for one slot shown. Everything that must appear at once (a line of `watch`,
  // a prompt) is flushed where it is written; cin and cerr flush cout first.
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args = sw2::CommandLineArguments(argc, argv);
  // Double-clicked in Explorer: a console of its own that would close before anything could be
  // read. Say what this is, show the commands, and keep the console open until a key.
  const bool doubleClicked = args.empty() && sw2::IsOnlyProcessOnConsole();
  if (doubleClicked) {
    std::cout << sw2::cli::kDoubleClickedText;
    args = {"--help"};
  }
  const auto executable = [argv]() -> std::string {
    try {
      return sw2::ExecutablePath();
    } catch (const std::exception&) {
      return argv[0];
    }
  };
  const int status = sw2::cli::RunCli(args, executable, std::cout, std::cerr);
  if (doubleClicked) {
    std::cout << "\nPress any key to close this window." << std::flush;
    sw2::WaitForKeyPress();
  }
  return status;
}
