#pragma once
// The editor's working folder for one run (the working files of "Delete slot"). It is made
// fresh for each run, so nothing that already exists - a folder the user keeps, another
// run's folder, a link planted under a guessable name - is ever taken for it.
//
// A run that is killed cannot remove its folder, so the folder's name carries the run's
// process id, and each new run first removes the folders of runs that are gone.
#include <cstddef>
#include <optional>
#include <string>

namespace sw2 {

// Creates `<parent>/slotwright2-run-<pid>-XXXXXX` (<pid> this process's id, XXXXXX a fresh
// unique ending), readable and writable by its owner only (0700), and gives its path with a
// trailing '/'; nothing when it cannot be made (missing or read-only parent, ...). `parent` may
// end in '/' or not. RemoveAbandonedRunFolders(parent) runs first, and the folder is
// remembered for RemoveRunFoldersOnTermination.
// On Windows the ending is lower case and digits (names there ignore letter case), the path
// ends in '\', and the folder takes the permissions of `parent`: the user's own below
// %LOCALAPPDATA%.
std::optional<std::string> CreateRunFolder(const std::string& parent);

// Removes (with DeleteDirectory) the run folders in `parent` whose process no longer exists,
// and gives how many it removed. Only what a run of the program made is touched: a folder (not
// a link) named exactly slotwright2-run-<pid>-XXXXXX and owned by this user, whose <pid> is no
// running process. Folders of running processes, of other users, named otherwise (older
// runs' slotwright2-run-XXXXXX included) and every other entry stay. Process ids are this
// system's: a process of another pid namespace (a sandboxed copy of the program sharing the
// folder) is not seen, so share no working folder parent across such sandboxes.
std::size_t RemoveAbandonedRunFolders(const std::string& parent);

// Makes SIGTERM, SIGINT and SIGHUP (on Windows: Ctrl+C, Ctrl+Break and closing the console)
// end the process cleanly: the run folders it created and still has are removed, then it ends
// as the signal would have ended it. Call once, first thing in main(). The signal handler only
// writes the signal's number into a pipe; a waiting thread does the removal, so nothing unsafe
// runs inside the handler.
void RemoveRunFoldersOnTermination();

}  // namespace sw2
