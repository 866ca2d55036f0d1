#pragma once
// Where the running program lives. The editor finds its settings file and its own version
// record through this, wherever it was started from.
#include <string>

namespace sw2 {

// The absolute path of the running executable, with symbolic links resolved (on Windows the
// path it was started from, GetModuleFileNameW). Raises an IoError when the system cannot tell
// (no /proc).
std::string ExecutablePath();

// The folder of ExecutablePath(), with a trailing delimiter ('\' on Windows).
std::string ExecutableFolder();

}  // namespace sw2
