#pragma once
// The command line's commands, run on the game folder given with --game or the one the editor
// remembers in its config.ini. Every change goes through the same functions as the window's
// commands: the run's automatic copy first, the outside-change check, one whole replacement of
// the savegame.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace sw2::cli {

// Exit statuses: 0 done, 1 the editor's own error message on `err` (nothing was written), 2 a
// usage mistake with a short usage line on `err`, 3 the change was written but something could
// not be checked (the warning on `err` says what, e.g. a save the game made at that moment).
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitWrittenWithWarning = 3;

// What a player who double-clicked the program reads above the help, in a console opened for
// the program alone.
inline constexpr const char* kDoubleClickedText =
    "slotwright2-cli is the command line of Slotwright 2, the savegame editor of Carmageddon 2:\n"
    "it runs in a Command Prompt or PowerShell window, or in a script, e.g.\n"
    "    slotwright2-cli --game \"C:\\Games\\Carma2\" list\n"
    "To edit your saved games with the mouse, start the window program slotwright2.exe instead.\n\n";

// Runs the command line `args` (without the program name). `executablePath` tells this program's
// file, asked only when no --game is given: a config.ini in its folder makes the command line
// portable.
int RunCli(const std::vector<std::string>& args, const std::function<std::string()>& executablePath,
           std::ostream& out, std::ostream& err);

}  // namespace sw2::cli
