#pragma once
// A safety net beyond the backup button: before the program first changes a savegame in a
// run, a copy of it is kept beside it, named <savegame file name>.auto-yyyymmdd-hhnnss, so a
// change the user regrets can be undone (the window's "Restore an earlier copy..."). No UI here: the window calls BeforeChange
// before every patch, rename, import and delete, and stops the change when it throws.
#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "platform/clock.h"

namespace sw2 {

class AutoBackup {
 public:
  // `clock` gives the time stamp of each copy; at most `keep` automatic copies of a savegame
  // are kept (a `keep` below 1 counts as 1: the copy just made always stays).
  explicit AutoBackup(Clock clock, std::size_t keep = 10);

  // The first call for a savegame path in this object's life copies that file beside itself
  // (a copy of the same name, made within the same second, is replaced), then removes the
  // oldest automatic copies of it, by the stamp in their names, beyond `keep`. Backups made
  // by the button (<name>.yyyymmdd-hhnnss) and any other files are never removed; an old
  // automatic copy that cannot be removed stays, without failing the change.
  // Later calls for the same path do nothing. A copy that cannot be made raises an IoError
  // with the cause's text and is not counted, so the next call tries again. A savegame that
  // does not exist yet has nothing to keep: nothing is done and nothing counted, so the first
  // change after the file appears (e.g. a second import) still keeps a copy of it.
  void BeforeChange(const std::string& savegamePath);

  // Copies the savegame beside itself now, also when this run already keeps a copy of it: a
  // restore replaces every slot at once and must itself be undoable. The copy gets a name no
  // file has yet (<name>.auto-<stamp>, then <name>.auto-<stamp>-2, -3, ... within one second),
  // so an older copy is never replaced, and it counts as this run's copy of the savegame. No
  // copy is removed here: the one being restored may be the oldest. Returns the copy's path,
  // or nothing when the savegame does not exist; raises an IoError when the copy cannot be made.
  std::optional<std::string> KeepCopyNow(const std::string& savegamePath);

 private:
  Clock clock_;
  std::size_t keep_;
  std::set<std::string> done_;
};

}  // namespace sw2
