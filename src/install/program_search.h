#pragma once
// Finding a program the way a shell would, without a shell.
#include <optional>
#include <string>

namespace sw2 {

// The absolute path of `name` in the first folder of `searchPath` (a PATH value: folders
// separated by ':', an empty entry meaning the current folder) that holds it as an
// executable regular file. Without a PATH value the system's default search path is used.
// The result is absolute because the program may run after a change of folder.
std::optional<std::string> FindProgramOnPath(const std::string& name, const std::optional<std::string>& searchPath);

}  // namespace sw2
