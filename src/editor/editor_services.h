#pragma once
// What the editor takes from outside: the clock, the executable's folder, the environment, the
// game search and the program start, so that each front-end and each test can stand in for them.
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/environment.h"
#include "install/game_finder.h"
#include "platform/shell_launch.h"

namespace sw2 {

// What the editor needs from outside, so that each front-end and each test can stand in for it.
struct EditorServices {
  Clock clock;                   // default: local time
  // A config.ini here makes the editor portable: its files stay in this folder; otherwise they
  // go to the system's places (app_folders.h). Default: the executable's folder.
  std::string executableFolder;
  // Where the editor's files go; default: this process's environment.
  EnvironmentLookup environment;
  // How far the default game search may go.
  GameSearchLimits gameSearch;
  // The game installs found on this machine; default: the system's search (game_finder.h) in
  // `environment`, within `gameSearch`.
  std::function<std::vector<GameInstall>()> findGameInstalls;
  // Starts one program; gives a result after the shell's convention (above 32: started).
  // Default: StartProgram (shell_launch.h).
  std::function<int(const ProgramStart& start)> startProgram;
  // Starts the game in `gameFolder` (ending in a delimiter) and says how, for the player
  // ("Steam", "Wine prefix", "Wine"; empty: started directly); raises the error to show when it
  // could not be started. Default: the system's way for that folder (game_launch_plan.h) in
  // `environment`, started through `startProgram`.
  std::function<std::string(const std::string& gameFolder)> startGame;
  // Whether the game runs now; default: GameIsRunning (running_game.h), a look standing for
  // two seconds.
  std::function<bool()> gameIsRunning;
};

}  // namespace sw2
