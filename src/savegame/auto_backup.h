#pragma once
// A safety net beyond the backup button: before the program first changes a savegame in a
// run, a copy of it is kept beside it, named <savegame file name>.auto-yyyymmdd-hhnnss, so a
// change the user regrets can be undone (the window's "Restore an earlier copy..."). No UI
// here: the window and the command line call BeforeChange before every patch, rename, import
// and delete, and stop the change when it throws.
//
// The copy costs nothing where the file system allows: it is a second name (a hard link) for
// the file the savegame path leads to, which the change is about to replace whole; the
// replacement leaves that file, under the copy's name, holding the savegame as it was. Call
// BeforeChange and KeepCopyNow only where the savegame is then replaced whole (the store's
// beforeWrite hook): until then both names are one file, and the records the game appends to
// it in that moment reach the copy as well (they are carried into the new savegame too).
// Nothing of ours writes a savegame in place, so the copy is never written through. Where no
// hard link can be made (FAT, the savegame a link to another file system, no rights), the
// copy is a plain copy of the bytes.
//
// Every copy takes a name nothing has yet: within one second the next is
// <name>.auto-yyyymmdd-hhnnss-2, then -3, ... A copy is created whole under a free name and
// never written into or over an existing entry (a FIFO, a folder, a link, another copy).
//
// Which copies are kept. Copies come in sessions: a copy made more than ten minutes after
// the one before it starts a new session (a script calling the command line 30 times in a row
// is one session). After each new copy the program keeps
//   - the `keep` newest copies (the new one among them), and
//   - the first copy of each of the `keep` newest sessions: the savegame as it was before a
//     run of changes, however many changes the run made;
// and removes its other automatic copies, so at most twice `keep` stay. Only files the program
// could have made count and are ever removed: regular files (no link, folder or FIFO) named
// exactly <name>.auto-<real date and time>[-n], dated at most a day ahead of the clock. Backups
// made by the button (<name>.yyyymmdd-hhnnss) and every other entry are never removed and never
// count.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace sw2 {

class AutoBackup {
 public:
  // `clock` gives the time stamp of each copy; at most `keep` automatic copies of a savegame
  // are kept (a `keep` below 1 counts as 1: the copy just made always stays).
  explicit AutoBackup(Clock clock, std::size_t keep = 10);

  // The first call for a savegame path in this object's life copies that file beside itself
  // under a fresh name, then removes the automatic copies the rule above does not keep; an old
  // copy that cannot be removed stays, without failing the change.
  // Later calls for the same path do nothing. A copy that cannot be made raises an IoError
  // with the cause's text and is not counted, so the next call tries again. A savegame that
  // does not exist yet has nothing to keep: nothing is done and nothing counted, so the first
  // change after the file appears (e.g. a second import) still keeps a copy of it.
  void BeforeChange(const std::string& savegamePath);

  // Copies the savegame beside itself now, also when this run already keeps a copy of it: a
  // restore replaces every slot at once and must itself be undoable. The copy gets a name no
  // file has yet (<name>.auto-<stamp>, then <name>.auto-<stamp>-2, -3, ... within one second),
  // so an older copy is never replaced, and it counts as this run's copy of the savegame. Then
  // the automatic copies the rule above does not keep are removed, as after BeforeChange, so
  // that copies do not pile up however many deletes or restores a run makes; `alsoKeep` (the
  // copy being restored, which may be the oldest) is never removed. Returns the copy's path,
  // or nothing when the savegame does not exist; raises an IoError when the copy cannot be made.
  std::optional<std::string> KeepCopyNow(const std::string& savegamePath, const std::string& alsoKeep = "");

  // The rule above for copies stamped `oldestFirst` (sorted by age): which of them stay when
  // the `newest` newest are kept, and the first copy of each of the `sessions` newest sessions.
  static std::vector<bool> CopiesToKeep(const std::vector<LocalDateTime>& oldestFirst, std::size_t newest,
                                        std::size_t sessions);
  static constexpr std::int64_t kSessionGapSeconds = 10 * 60;
  static constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

 private:
  std::string MakeCopy(const std::string& savegamePath, const LocalDateTime& now);
  void RemoveCopiesTooMany(const std::string& savegamePath, const std::string& made, const LocalDateTime& now,
                           const std::string& alsoKeep);

  Clock clock_;
  std::size_t keep_;
  std::set<std::string> done_;
};

}  // namespace sw2
