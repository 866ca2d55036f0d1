#pragma once
// Whether the game runs, its first answer looked up ahead: a window asks once as it starts,
// and on Linux the look reads two small files of /proc for every process (a few milliseconds
// on a busy machine). Begun while the window builds itself, it no longer stands between the
// player and the first slot.
#include <functional>

namespace sw2 {

// Starts `look` now on a thread of its own and gives a function whose first call takes that
// answer (waiting for it when it is not there yet) and whose every later call looks anew on
// the caller's thread. Where no thread can be started the first call looks then. The function
// is meant for one thread (the window's); the look begun ahead is waited for when the last
// copy of the function goes.
std::function<bool()> LookedUpAhead(std::function<bool()> look);

}  // namespace sw2
