#pragma once
// Game folders installed under Wine or copied from a Windows disk often differ in letter
// case (DATA/SAVEDGAMES.ARS). The editor looks up paths below the game folder the way the
// game's own platform does: regardless of letter case.
#include <chrono>
#include <string>

namespace sw2 {

// On Windows, whose file systems ignore letter case themselves, this only joins `folder` and
// `relative` with each '/' of `relative` written as '\'.
//
// Joins `folder` (which ends in '/' or is empty) and the '/'-separated `relative` path.
// Each component of `relative` that does not exist as written is replaced by an existing
// entry whose name differs only in ASCII letter case (the first in name order when there
// are several). From the first component that matches nothing on, the rest stays as
// written, so a missing file keeps the name the caller gave it.
//
// Each case-insensitive look-up lists a folder. With a `deadline`, listing stops once it has
// passed and the component counts as matching nothing, so a folder of a million entries costs
// no more than the time given (the game search's limit).
using SearchDeadline = std::chrono::steady_clock::time_point;
std::string ResolveCaseInsensitive(const std::string& folder, const std::string& relative,
                                   SearchDeadline deadline = SearchDeadline::max());

}  // namespace sw2
