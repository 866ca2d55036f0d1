#pragma once
// The game folder the editor remembers: key Path of section General in its config.ini. The
// window and the command line both read it here, so both take it the same way.
#include <string>

namespace sw2 {

// The game folder stored in `configFile`, ending in a delimiter; empty when the file, the
// section or the key is missing or the value is empty. A relative folder is taken from the
// folder config.ini is in (beside the editor when it is portable), never from wherever the
// program was started.
std::string ReadGameFolderSetting(const std::string& configFile);

}  // namespace sw2
