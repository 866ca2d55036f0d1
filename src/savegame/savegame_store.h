#pragma once
// The savegame file as the editor sees it: read with one read, changed only by building the new
// content in memory and replacing the file whole, and never written over a change it has not
// seen. The game appends a record on every save, possibly while the editor is open; the store
// remembers the file's identity, size and modification time each time it reads the whole file
// or writes it, with a digest of the content it saw. A change finds the file as seen, or grown
// by records after every byte seen (the game saved: the change goes through on the grown file,
// the new records kept), or else refuses (another program rewrote, cut or replaced it). Its
// own writes never trip the check.
//
// Two writers at once lose nothing:
// - Our own programs (two editors, the editor and the command line, two scripts) take turns: a
//   change holds the savegame's lock (platform/file_lock.h) from its read to its rename, and
//   one that waits longer than 5 seconds (kLockPatience) for it is refused with
//   SavegameBusyError.
// - The game takes no lock; it opens the file for appending and adds a record. The file a
//   change read stays open until the change is done. Immediately before the rename the store
//   looks at it again: records appended meanwhile are added to the new content, which is
//   flushed again and looked at again. After the rename it waits until no other program has
//   the old file open for writing any more and looks once more: records that reached it after
//   the last look are carried into the new savegame by another whole, checked replacement.
//   Where that cannot be done (the file was rewritten in place, or kept open for writing by
//   another program for seconds) the change is written all the same, and Warning() says what
//   could not be checked: it never reports a written change as failed, nor stays silent over
//   a save it may have dropped. Anything but an append after the read (a rename over the
//   file, a removal, an in-place rewrite) found before the rename refuses the change with
//   OutsideChangeError, with nothing written.
//
// A savegame holds some hundred records; a file of more than MaxSavegameSlots records (a link
// to /dev/zero, a multi-gigabyte file picked by mistake) is refused with SavegameTooLargeError
// after reading at most that many bytes, never read whole.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/file_stamp.h"
#include "savegame/field_access.h"
#include "savegame/slot.h"
#include "savegame/slot_record.h"

namespace sw2 {

using SavegameBytes = std::vector<std::uint8_t>;

// The savegame changed under the editor. `slotCount` is the number of whole records it holds now.
class OutsideChangeError : public Error {
 public:
  explicit OutsideChangeError(std::int64_t slotCount);
};

// Another of our programs held the savegame's lock for the whole wait.
class SavegameBusyError : public Error {
 public:
  explicit SavegameBusyError(std::chrono::milliseconds waited);
};

// 100,000 records of 808 bytes (80.8 MB): far beyond any savegame the game writes (one record
// per save), yet small enough that a change, which holds the file about three times in
// memory, stays within a few hundred MB.
inline constexpr std::int64_t MaxSavegameSlots = 100000;
inline constexpr std::int64_t MaxSavegameBytes = MaxSavegameSlots * SlotRecordSize;

// The file at `path` holds more than MaxSavegameBytes.
class SavegameTooLargeError : public Error {
 public:
  explicit SavegameTooLargeError(const std::string& path);
};

// A change would make the savegame larger than MaxSavegameBytes (an import into a savegame of
// MaxSavegameSlots records): refused before anything is written, so that no command ever writes
// a savegame the program then refuses to read.
class SavegameWouldBeTooLargeError : public Error {
 public:
  SavegameWouldBeTooLargeError();
};

class FileHandle;

// Every byte of the open `file`, with one read when its length holds; a file of more than
// MaxSavegameBytes (or a device that never ends) raises SavegameTooLargeError after reading at
// most one record past the bound. For every whole read of a savegame: the store's, the backup's,
// the automatic copy's.
SavegameBytes ReadBoundedSavegame(FileHandle& file);

class SavegameStore {
 public:
  // How long a change waits for the lock held by another of our programs.
  static constexpr std::chrono::milliseconds kLockPatience{5000};

  // The path comes from `fields` at every access, so its observer (the status bar) sees it.
  explicit SavegameStore(const SavegameFields& fields, std::chrono::milliseconds lockPatience = kLockPatience)
      : fields_(fields), lockPatience_(lockPatience) {}

  // Every byte of the savegame, with one read, remembered as the state the editor has seen.
  // The file is opened for reading only, so a read-only savegame (mode 0444, a read-only mount,
  // an immutable file) can be listed and exported; every change opens it for writing and is
  // refused with "File access denied". A missing file fails with "The specified file was not
  // found", one of more than MaxSavegameBytes with SavegameTooLargeError.
  SavegameBytes ReadAll();

  // ReadAll without holding the file whole, for what needs a few bytes of every record (the
  // slot list of a career of 100,000 saves keeps 3.3 MB of its 80 MB): `piece` is given the file
  // a run of records at a time, in order, `offset` being where the piece starts. Every piece
  // starts at a record and holds whole records, except that the last may end in part of one.
  // Offset 0 starts the file again: a read that another program's write overlapped is read
  // anew. Remembered as seen exactly as ReadAll's read, with its errors.
  using Piece = std::function<void(std::size_t offset, std::span<const std::uint8_t> bytes)>;
  void ReadInPieces(const Piece& piece);

  // Creates an empty savegame when none exists (a missing folder fails with
  // "Invalid file name - <path>") and remembers it as seen; an existing file is left alone,
  // also one the game creates at the same moment. Takes the lock as Change does.
  // Gives true when it created the file.
  bool CreateIfMissing();

  // The record of slot number `slotNumber` (1-based), with one read; does not change what the
  // store has seen. Slot 0 or below fails with "I/O error 131"; a slot with no whole record with
  // "Read beyond end of file", or with the outside-change text when the file changed since it
  // was seen (the record the user picked is then gone, not out of range).
  Slot ReadSlot(std::int32_t slotNumber);

  // Replaces the savegame whole with `change(current)`, where `current` is the file's content
  // now (empty when it does not exist). Before anything is written: the savegame's lock is
  // taken (SavegameBusyError after 5 seconds); the file must be as last seen (or grown by the
  // game's saves), or OutsideChangeError is raised; `change` may raise to refuse. The new file
  // is written beside the old (a full disk refuses the change here); `beforeWrite` then runs
  // (the run's automatic copy) and may raise to refuse; the new file is flushed and renamed
  // over the old, so a failure or a kill leaves the old or the complete new content. Records the game
  // appends meanwhile end up after the new content (see the top of this file).
  // With nothing seen yet, the file as it is now counts as seen; a file grown by records after
  // every byte seen counts as seen too (`current` then holds the new records).
  // A change whose result is larger than MaxSavegameBytes raises SavegameWouldBeTooLargeError,
  // with nothing written.
  void Change(const std::function<SavegameBytes(SavegameBytes current)>& change,
              const std::function<void()>& beforeWrite = {});

  // Change to exactly `content` followed by the records the game appended since the file was
  // seen, with the same checks, lock and carrying of the game's appends. A savegame past
  // MaxSavegameBytes is not read whole (the way back from one must stay open): it is then
  // replaced by `content` alone.
  void Replace(SavegameBytes content, const std::function<void()>& beforeWrite = {});

  // After a Change (or CreateIfMissing) that wrote the savegame but could not check that no
  // record another program added at the same moment was dropped: what could not be checked,
  // for the player ("The change was written, but ..."). Nothing after a change without doubt,
  // and nothing after one that raised (nothing was written then).
  const std::optional<std::string>& Warning() const { return warning_; }
  // Warning(), once: gives it and forgets it, for a window that tells it after the command.
  std::optional<std::string> TakeWarning() { return std::exchange(warning_, std::nullopt); }

  // How the savegame stands against what was seen last, read with one read (for reading
  // only, without the lock). kNone: the same content as seen (untouched since, our own write,
  // or written again as it was); kAppended: every byte seen is still there, with more after
  // them (the game saved), and the grown file is what is seen from now on; kOther: anything
  // else (rewritten, cut short, replaced, removed, or nothing seen yet), which stays unseen, so
  // that the next change is refused until the player has looked (ReadAll). `bytes` is the file
  // as it is now (empty for kNone, and for a file that is gone).
  enum class Standing { kNone, kAppended, kOther };
  struct Look {
    Standing standing = Standing::kNone;
    SavegameBytes bytes;
  };
  Look LookAgain();

  // What the next change is checked against: the file as seen, and the digest of its first
  // `checkedSize` bytes (what was read or written; records the game appended while we wrote
  // lie after them).
  struct SeenState {
    FileStamp stamp;
    std::size_t checkedSize = 0;
    std::uint64_t digest = 0;
  };
  const std::optional<SeenState>& Seen() const { return seen_; }
  // What `other`, a store of the same savegame (one that read it on another thread), has seen,
  // as seen here.
  void TakeSeenFrom(const SavegameStore& other) { seen_ = other.seen_; }
  const SavegameFields& fields() const { return fields_; }

 private:
  void Write(const std::function<SavegameBytes(SavegameBytes current)>& change, bool readCurrent,
             const std::function<void()>& beforeWrite);
  // True when `content` holds every byte seen, unchanged, at its start.
  bool Extends(const SavegameBytes& content) const;
  void Saw(const FileStamp& stamp, const SavegameBytes& content);

  const SavegameFields& fields_;
  std::chrono::milliseconds lockPatience_;
  std::optional<SeenState> seen_;
  std::optional<std::string> warning_;
};

// Whole records in `savegame`; trailing bytes shorter than a record are no slot.
std::int32_t SlotCountOf(const SavegameBytes& savegame);

// The record of 1-based slot `slotNumber` of `savegame`, with the errors of ReadSlot.
Slot SlotAt(const SavegameBytes& savegame, std::int32_t slotNumber);

// `savegame` with slot `slotNumber`'s record replaced by `slot`.
SavegameBytes WithSlot(SavegameBytes savegame, std::int32_t slotNumber, const Slot& slot);

}  // namespace sw2
