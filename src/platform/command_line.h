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

}  // namespace sw2
