#pragma once
// Whether the game is running beside the editor, where the system lets us see it. The game
// reads a slot only when the player loads it there and appends a new record at its next save,
// so a player who patches a slot while the game runs is told what that means.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace sw2 {

// True for the game's program files, letter case aside: CARMA2_HW.EXE, CARMA2_SW.EXE (the
// game itself) and CARMA2.EXE (the launcher of some installs). `path` may be a bare name or
// a path with '/' or '\' delimiters (C:\Games\Carma2\CARMA2_HW.EXE).
bool IsGameProgram(std::string_view path);

// True when a process of the game runs now. Linux: a process in /proc with a command line
// whose name or whose command line's first word is one of the game's programs (Wine and Proton
// name a Windows program's process after its file, and pass its Windows path as the first
// word); the kernel's threads and processes that have ended have no command line. Windows: the
// system's process list. Processes the system hides from this user are not seen.
bool GameIsRunning();

// `look` (GameIsRunning), giving again the answer of a look made less than `validity` ago: a
// look opens two small files of every process (a few milliseconds), and a player who patches
// slot after slot needs one look, not one a patch. A game started meanwhile is seen by the
// first look after that.
std::function<bool()> LookStandingFor(std::function<bool()> look, std::chrono::milliseconds validity);

#ifndef _WIN32
// GameIsRunning, looking at the processes in `procRoot` (a /proc-like folder: numbered folders
// with comm and cmdline files) instead of /proc.
bool GameIsRunningIn(const std::string& procRoot);
#endif

}  // namespace sw2
