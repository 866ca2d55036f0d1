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

std::string GameLaunchFailureText(int result, const GameLaunchPlan& plan) {
  return ShellOpenFailureText(result, plan.target, plan.workingFolder, plan.candidates);
}

}  // namespace sw2
