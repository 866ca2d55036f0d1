#pragma once
// The editor's working folder for one run (the working files of "Delete slot"). It is made
// fresh for each run, so nothing that already exists - a folder the user keeps, another
// run's folder, a link planted under a guessable name - is ever taken for it.
#include <optional>
#include <string>

namespace sw2 {

// Creates `<parent>/slotwright2-run-XXXXXX` with a fresh unique ending, readable and writable
// by its owner only (0700), and gives its path with a trailing '/'; nothing when it cannot be
// made (missing or read-only parent, ...). `parent` may end in '/' or not.
// On Windows the ending is lower case and digits (names there ignore letter case), the path
// ends in '\', and the folder takes the permissions of `parent`: the user's own below
// %LOCALAPPDATA%.
std::optional<std::string> CreateRunFolder(const std::string& parent);

}  // namespace sw2
