// What a launch plan asks of StartProgram, and the text of its failure: the same on every
// system; the plans themselves are made the system's way (game_launch_plan.cpp).
#include <string>

#include "install/game_launch_plan.h"
#include "platform/shell_launch.h"

namespace sw2 {

ProgramStart ProgramStartFor(const GameLaunchPlan& plan) {
  ProgramStart start;
  start.program = plan.program;
  start.arguments = plan.arguments;
  start.environment = plan.environment;
  start.workingFolder = plan.workingFolder;
  // Steam opens its own address; every other plan starts a file that must be there.
  if (plan.way != GameLaunchPlan::Way::kSteam) start.file = plan.target;
  return start;
}

std::string GameLaunchWayText(const GameLaunchPlan& plan) {
  switch (plan.way) {
    case GameLaunchPlan::Way::kSteam:
      return "Steam";
    case GameLaunchPlan::Way::kWinePrefix:
      return "Wine prefix";
    case GameLaunchPlan::Way::kPlain:
      break;
  }
  // A plain folder: wine when it was the program chosen, otherwise the system's own start.
  const std::size_t slash = plan.program.find_last_of('/');
  return plan.program.substr(slash == std::string::npos ? 0 : slash + 1) == "wine" ? "Wine" : "";
}

std::string GameLaunchFailureText(int result, const GameLaunchPlan& plan) {
  return ShellOpenFailureText(result, plan.target, plan.workingFolder, plan.candidates);
}

}  // namespace sw2
