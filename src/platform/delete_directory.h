#pragma once
// Removing a folder the editor made (an unpacked backup, a scratch copy) with everything in
// it, the way the game's own platform would: read-only entries do not stop it.
#include <string>

namespace sw2 {

// Removes the folder `Dir` (with or without a trailing '/') and its content, and gives true
// when `Dir` no longer exists as a folder afterwards.
//
// Every entry is removed, hidden ones included, except a folder whose name begins with "."
// (".cache"): that is left as it is, not even entered, and so keeps `Dir` in place (false).
// A read-only entry is made writable by its owner first, so that a read-only folder's
// content can go too. Symbolic links are removed as links: what they point to is neither
// entered, changed nor removed. An entry that cannot be removed is passed over silently.
// Every step works relative to the open folder it was found in and never follows a link, so a
// folder swapped for a link while the removal runs leads nowhere outside the tree.
//
// `Dir` itself must be a real folder: for a missing path, a file, a symbolic link or an
// empty or root path nothing is touched and the result is false.
//
// On Windows links are symbolic links and junctions (reparse points), and "read-only" is the
// attribute of that name. Each entry is opened as itself, never through a reparse point, and
// removed through that handle; a folder stays open without shared deletion while it is
// emptied, so it cannot be swapped for a junction meanwhile. A drive or share root is never
// emptied.
bool DeleteDirectory(const std::string& Dir);

}  // namespace sw2
