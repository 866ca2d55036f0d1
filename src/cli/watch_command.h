#pragma once
// `watch`: the game's saves as they happen. The game appends one record to its savegame at
// each save; each new record is printed once, as a line of text or (asJson) as one JSON object
// a line with the keys of `show --json`, and flushed at once so that a script reading the
// output sees it.
#include <ostream>
#include <string>

namespace sw2::cli {

// Watches the savegame at `savegamePath` and prints every record appended to it from now on;
// once the watch is set up, says so on `err` ("Watching <path> (<n> slots); ...").
// A savegame that is replaced, cut short or rewritten (a restore, another editor) prints no
// record: a note on `err` says how many slots it now holds, and later appends count from there.
// With `once`, returns after the first save printed; otherwise runs until the process ends.
// Raises the file errors of the savegame and of the watch ("Unable to watch <folder>: ...").
void WatchSaves(const std::string& savegamePath, bool asJson, bool once, std::ostream& out, std::ostream& err);

}  // namespace sw2::cli
