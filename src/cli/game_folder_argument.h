#pragma once
// The game folder a player names with --game, taken the way the player meant it.
#include <string>
#include <vector>

namespace sw2::cli {

// Windows' rules for splitting a command line read \" as a quote inside the argument, so
// `--game "C:\Games\Carma 2\" list` (what tab completion writes) gives the one argument
// `C:\Games\Carma 2" list` and no command. A folder name cannot hold a '"': the value of
// --game ends at the first one, and the words after it, split at blanks, become arguments of
// their own again. `note` then says what happened, for a message when the folder is not found;
// it stays empty when nothing was mended. Used on Windows only: elsewhere '"' is a letter.
std::vector<std::string> MendSwallowedQuote(std::vector<std::string> args, std::string& note);

// The game folder for what the player gave: the folder itself, the folder of a file given
// instead (carma2.exe, the savegame), or the folder above a "data" folder that holds the
// savegame. A folder that does not exist raises Error "The game folder <given> does not
// exist." followed by `note`.
std::string GameFolderFrom(const std::string& given, const std::string& note);

}  // namespace sw2::cli
