// The failure texts of a shell start, the same on every system; only the path they name is
// joined the system's way (ShellFilePath, beside each system's StartProgram).
#include <string>
#include <vector>

#include "platform/shell_launch.h"

namespace sw2 {

std::string ShellOpenFailureText(int result, const std::string& file, const std::string& workingFolder,
                                 const std::vector<std::string>& candidates) {
  const std::string path = ShellFilePath(file, workingFolder);
  switch (result) {
    case kShellOpenNoAssociation: {
      std::string programs;
      for (std::size_t i = 0; i < candidates.size(); ++i) programs += (i == 0 ? "" : " or ") + candidates[i];
      if (programs.empty()) return "No program to start " + path + " was found";
      return "No program to start " + path + " was found: install " + programs;
    }
    case kShellOpenFileNotFound:
      return path + " was not found";
    case kShellOpenPathNotFound:
      return "The folder " + workingFolder + " was not found";
    case kShellOpenAccessDenied:
      return "Access to " + path + " was denied";
    default:
      return path + " could not be started";
  }
}

}  // namespace sw2
