#pragma once
// Two small facts the file layer asks of the system when it tidies up after itself or decides
// which file a name stands for.
#include <cstdint>
#include <string>

namespace sw2 {

// True when no process `pid` exists any more (on Windows also one that has ended and waits
// only for a handle to close). A process we may not look at counts as running, so its files
// are never taken for leftovers.
bool ProcessIsGone(std::uint32_t pid);

#ifndef _WIN32
// The file a chain of symbolic links ends at, also when that file does not exist yet (a new
// file is then created where the last link points, as writing through the link would). A loop
// gives the path where it was given up, for the open that follows to report.
std::string FollowLinks(std::string path);
#endif

}  // namespace sw2
