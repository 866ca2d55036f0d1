#pragma once
// What a console program needs from the system to take UTF-8 in and give UTF-8 out.
#include <string>
#include <vector>

namespace sw2 {

// The program's arguments as UTF-8 text, without the program's name. On Linux these are argv
// as given. On Windows they are read from the UTF-16 command line, since argv there is in the
// ANSI code page, which has no "ü" on many systems and no "ł" on most.
std::vector<std::string> CommandLineArguments(int argc, char* argv[]);

// Makes a console window show the program's UTF-8 output as text: Windows' console reads bytes
// in the OEM code page unless told otherwise. Output into a file or a pipe is UTF-8 either
// way; Linux terminals take UTF-8 already, so there this does nothing.
void UseUtf8Console();

// Whether this program is the only process on its console: Windows opened a console for it
// alone, as when it is double-clicked in Explorer, and closes it the moment the program ends.
// Always false on Linux, where a terminal program is started from a terminal.
bool IsOnlyProcessOnConsole();

// Waits until a key is pressed in the console. With the input redirected from a file or a
// pipe, until a byte or the end of it arrives instead. Returns at once on Linux.
void WaitForKeyPress();

}  // namespace sw2
