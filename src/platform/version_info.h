#pragma once
// The program's version, as the build gives it from the one place it is written (project() in
// CMakeLists.txt). On Windows the build also compiles it into each program's VERSIONINFO
// resource, which Explorer shows under Properties > Details (cmake/windows_version_resource.cmake).
#include <string>

namespace sw2 {

// "major.minor.release.build" in decimal: "0.2.0.3".
std::string ProgramVersion();

// "Slotwright 2 v" and the version: the editor's title, and the first line of --version.
std::string ProgramTitle();

}  // namespace sw2
