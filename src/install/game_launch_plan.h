#pragma once
// How to start the game in a game folder, decided without starting anything, so the way
// can be tested and shown before a process is made.
//
//   Steam       the folder is (or is inside) steamapps/common/<installdir>/ of a Steam
//               library whose appmanifest_*.acf names that installdir: Steam starts it, so
//               Proton runs it with the player's own settings:
//                 steam steam://rungameid/<appid>
//               or, when steam is not on PATH (the Flatpak Steam), the desktop's opener on
//               that address: xdg-open steam://rungameid/<appid>
//   Wine prefix the folder is inside a drive_c/ whose parent holds system.reg (a Wine, Lutris,
//               Heroic or Bottles prefix): wine <game folder>/carma2.exe with WINEPREFIX set
//               to that prefix, so the game meets the registry and drives it was installed
//               with. Without wine on PATH, the desktop's opener is asked instead, as for a
//               plain folder, and still gets WINEPREFIX.
//   Plain       any other folder: wine <game folder>/carma2.exe when wine is on PATH,
//               otherwise xdg-open on that file.
// The game folder is the working folder in every case. carma2.exe is looked up regardless of
// letter case; a missing one keeps its name, so starting it reports the missing file.
// On Windows the shell starts the game (program = target, opened by ShellExecuteW):
//   Steam       as above, the target steam://rungameid/<appid>, candidates {"Steam"}
//   Plain       any other folder: the game's executable in it, under its name on disk
//               (CARMA2.EXE for GOG's)
#include <string>
#include <utility>
#include <vector>

#include "platform/environment.h"
#include "platform/shell_launch.h"

namespace sw2 {

struct GameLaunchPlan {
  enum class Way { kSteam, kWinePrefix, kPlain };
  Way way = Way::kPlain;
  // The program to execute: an absolute path, or empty when none of `candidates` is on PATH.
  std::string program;
  // The programs that would do, best first ("steam", "xdg-open"), for telling the player what
  // to install when `program` is empty.
  std::vector<std::string> candidates;
  std::vector<std::string> arguments;                             // argv, the program's name first
  std::vector<std::pair<std::string, std::string>> environment;  // added to the editor's own
  std::string workingFolder;                                      // the game folder, ending in '/'
  // What is started, for telling the player: the game's executable, or the steam:// address.
  std::string target;
};

// The way to start the game in `gameFolder` (absolute; a missing trailing '/' is added). PATH
// is taken from `environment`; nothing else of it is read.
GameLaunchPlan PlanGameLaunch(const std::string& gameFolder, const EnvironmentLookup& environment);

// The program start that carries `plan` out. The game's executable is checked before
// anything starts, except through Steam, which finds (and can mend) the game itself.
ProgramStart ProgramStartFor(const GameLaunchPlan& plan);

// How `plan` starts the game, for the player: "Steam", "Wine prefix", "Wine", or empty when
// the system starts the game's executable itself.
std::string GameLaunchWayText(const GameLaunchPlan& plan);

// What the player is told when StartProgram(ProgramStartFor(plan)) gave `result` (32 or
// less): ShellOpenFailureText about the plan's target, naming its candidate programs.
std::string GameLaunchFailureText(int result, const GameLaunchPlan& plan);

}  // namespace sw2
