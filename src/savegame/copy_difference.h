#pragma once
// Matching the records of a copy of the savegame with the records of the savegame now, so that
// what a restore does is told record by record: undoing a delete adds the one slot deleted,
// rather than changing every slot after it.
#include "savegame/earlier_copies.h"

namespace sw2 {

// The difference of `copy` from `savegame` over matched records. Records equal in both are
// matched in order (the longest run of them both share, the same slot order kept); between two
// matches, the unmatched records of both sides are paired in order as changed, and what is left
// over is added (from the copy) or removed (from the savegame). Numbers of added and changed
// slots are the copy's (the slot numbers once restored), those of removed ones and `changedNow`
// the savegame's. Very long runs without a match are paired by position.
CopyDifference MatchedDifferenceOf(const SavegameBytes& copy, const SavegameBytes& savegame);

}  // namespace sw2
