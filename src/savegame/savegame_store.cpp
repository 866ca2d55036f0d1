#include "savegame/savegame_store.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <span>
#include <string_view>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/file_handle.h"
#include "platform/file_lock.h"
#include "savegame/earlier_copies.h"
#include "savegame/slot_record.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace sw2 {
namespace {

// How long a rename waits for the game to close the savegame (Windows: an open file that
// does not share renaming cannot be replaced).
constexpr std::chrono::milliseconds kRenamePatience{2000};
// How long, after the rename, the store waits for other programs to close the old file.
constexpr std::chrono::milliseconds kWriterPatience{2000};
// Where the system cannot tell who has the old file open: a save in progress is a single
// write right after the open, done well within this.
constexpr std::chrono::milliseconds kUnknownWritersGrace{100};
// Each carry round is another whole replacement, each look before a rename another flush;
// a game that saves this often is not.
constexpr int kMostCarryRounds = 20;
constexpr int kMostLooksBeforeARename = 100;
// How much of the file before its old end a look compares: eight records.
constexpr std::size_t kComparedBeforeTheEnd = 8 * 808;

struct Snapshot {
  SavegameBytes bytes;
  FileStamp stamp;
};

// The whole file with a stamp taken before its bytes were read: a read that another
// program's write overlapped is read again, and if writes go on, the bytes hold at least
// what the stamp says (an append found later is then found by its size, never missed).
Snapshot ReadSnapshot(FileHandle& file) {
  for (int attempt = 0;; ++attempt) {
    const FileStamp before = file.Stamp();
    SavegameBytes bytes = ReadBoundedSavegame(file);
    const FileStamp after = file.Stamp();
    if (before == after) return {std::move(bytes), after};
    if (attempt == 3) return {std::move(bytes), before};
  }
}

// The savegame as this change knows it: the file that was at its path, kept open, how many
// of its bytes were taken into the new content so far, and the last of those bytes, which a
// later look compares (the content itself goes into the change without being copied).
struct KnownFile {
  std::optional<FileHandle> file;
  std::size_t size = 0;
  SavegameBytes tail;  // the last min(size, kComparedBeforeTheEnd) bytes taken
  FileStamp stamp;     // of `file` when they were read; exists = false with no file

  // `bytes` are the file's whole content as read now.
  void Took(const SavegameBytes& bytes) {
    size = bytes.size();
    const std::size_t kept = std::min<std::size_t>(bytes.size(), kComparedBeforeTheEnd);
    tail.assign(bytes.end() - static_cast<std::ptrdiff_t>(kept), bytes.end());
  }
  // `appended` follows the bytes taken so far.
  void TookAppended(const SavegameBytes& appended) {
    size += appended.size();
    tail.insert(tail.end(), appended.begin(), appended.end());
    if (tail.size() > kComparedBeforeTheEnd)
      tail.erase(tail.begin(), tail.end() - static_cast<std::ptrdiff_t>(kComparedBeforeTheEnd));
  }
};

bool SameFile(const FileStamp& a, const FileStamp& b) {
  return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

// The bytes appended to `known` since it was read, now counted as taken; empty when it is as
// read. Nothing but an append is taken: a shorter file, or other bytes before the old end, give
// nothing. (Only the last records before it are compared: a look must cost little however large
// the file, or a program that appends quickly would never be caught up with.)
std::optional<SavegameBytes> AppendedTo(KnownFile& known) {
  if (!known.file) return SavegameBytes{};
  const FileStamp now = known.file->Stamp();
  if (now == known.stamp) return SavegameBytes{};
  const auto readSize = static_cast<std::int64_t>(known.size);
  if (now.size < readSize) return std::nullopt;
  const std::size_t from = known.size - known.tail.size();
  if (known.file->ReadAt(static_cast<std::int64_t>(from), known.tail.size()) != known.tail) return std::nullopt;
  SavegameBytes appended = known.file->ReadAt(readSize, static_cast<std::size_t>(now.size - readSize));
  known.TookAppended(appended);
  known.stamp = now;
  return appended;
}

// The last look before the rename: the file at `path` must still be `known`'s (or, when there
// was none, may have been created meanwhile, as the game's append does), grown at most.
SavegameBytes AppendedBeforeRename(const std::string& path, KnownFile& known) {
  const FileStamp atPath = StampOf(path);
  if (!known.file) {
    if (!atPath.exists) return {};
    known.file = FileHandle::OpenIfPresent(path, FileAccess::kReadWrite);
    if (!known.file) return {};
  } else if (!SameFile(atPath, known.stamp)) {
    throw OutsideChangeError(SlotCount(atPath.size));
  }
  std::optional<SavegameBytes> appended = AppendedTo(known);
  if (!appended) throw OutsideChangeError(SlotCount(known.file->Length()));
  return std::move(*appended);
}

Error CarryFailure(const std::string& why) { return Error(why); }

// What the player is told when the change was written but a late look failed.
std::string CarryWarning(const std::string& why) {
  return "The change was written, but records another program may have added to the savegame at the same moment "
         "could not be checked: " + why + ". Check the game's last save.";
}

// Puts `replacement`, holding `content`, in the place of the savegame `known`, with the
// records appended to `known` until the rename added to it. Gives the new file's stamp.
FileStamp PutInPlace(const std::string& path, ReplacementFile& replacement, SavegameBytes& content, KnownFile& known) {
  FileStamp written = replacement.Flush();
  const auto deadline = std::chrono::steady_clock::now() + kRenamePatience;
  for (int looks = 1;; ++looks) {
    const SavegameBytes appended = AppendedBeforeRename(path, known);
    if (!appended.empty()) {
      if (looks == kMostLooksBeforeARename) throw OutsideChangeError(SlotCount(known.file->Length()));
      replacement.Write(appended);
      content.insert(content.end(), appended.begin(), appended.end());
      written = replacement.Flush();
      continue;  // looked at again right before the rename
    }
    if (known.file) known.file->LetGoForRename();
    bool renamed = false;
    try {
      renamed = replacement.TryCommit();
    } catch (...) {
      if (known.file) known.file->TakeBackAfterRename(false);
      throw;
    }
    if (known.file) {
      known.file->TakeBackAfterRename(renamed);
      if (!known.file->IsOpen()) known.file.reset();  // no way to look at the old file any more
    }
    if (renamed) return written;
    if (std::chrono::steady_clock::now() >= deadline) {
      replacement.Commit();  // raises the refusal
      return written;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The whole replacement: puts `first` (holding `content`) in place of `known`, then carries
// whatever reached the old file after the last look into the new one.
FileStamp CarryLateAppends(const std::string& path, FileStamp written, SavegameBytes content, KnownFile known);

// The first rename is the change itself: what fails after it is told as a warning, since the
// change is written (`warning` gets the text); what fails before it raises.
FileStamp ReplaceKeepingAppends(const std::string& path, ReplacementFile& first, SavegameBytes content,
                                KnownFile known, std::optional<std::string>& warning) {
  const FileStamp written = PutInPlace(path, first, content, known);
  try {
    return CarryLateAppends(path, written, std::move(content), std::move(known));
  } catch (const std::exception& failure) {
    warning = CarryWarning(failure.what());
    return StampOf(path);
  }
}

// Carries whatever reached the old file after the last look into the new one, round after round.
FileStamp CarryLateAppends(const std::string& path, FileStamp written, SavegameBytes content, KnownFile known) {
  for (int round = 0;; ++round) {
    if (!known.file) return written;
    const FileHandle::OtherWriters others = known.file->WaitForOtherWriters(kWriterPatience);
    if (others == FileHandle::OtherWriters::kUnknown) std::this_thread::sleep_for(kUnknownWritersGrace);
    const std::optional<SavegameBytes> late = AppendedTo(known);
    if (!late) throw CarryFailure("the previous file was rewritten, not appended to");
    if (others == FileHandle::OtherWriters::kStillOpen && late->empty())
      throw CarryFailure("another program keeps the previous file open for writing");
    if (late->empty()) return written;
    if (round == kMostCarryRounds) throw CarryFailure("it kept being written to");

    // The records go right after the content they followed, before anything the game
    // appended to the new file since.
    KnownFile next;
    next.file = FileHandle::OpenIfPresent(path, FileAccess::kReadWrite);
    if (!next.file) throw CarryFailure("the new savegame is gone");
    Snapshot now = ReadSnapshot(*next.file);
    if (!SameFile(now.stamp, written) || now.bytes.size() < content.size() ||
        !std::equal(content.begin(), content.end(), now.bytes.begin()))
      throw CarryFailure("the new savegame was changed by another program");
    SavegameBytes merged = content;
    merged.insert(merged.end(), late->begin(), late->end());
    merged.insert(merged.end(), now.bytes.begin() + static_cast<std::ptrdiff_t>(content.size()), now.bytes.end());
    next.Took(now.bytes);
    next.stamp = now.stamp;

    ReplacementFile carry(path);
    carry.Write(merged);
    content = std::move(merged);
    known = std::move(next);
    try {
      written = PutInPlace(path, carry, content, known);
    } catch (const OutsideChangeError&) {
      throw CarryFailure("the new savegame was changed by another program");  // the first rename is done
    }
    if (others == FileHandle::OtherWriters::kStillOpen)
      throw CarryFailure("another program keeps the previous file open for writing");
  }
}

// What tells the content seen from any other: a digest of its bytes. XXH3 gives the same
// digest for bytes taken in pieces (ReadInPieces) as for the same bytes in one run.
std::uint64_t ContentDigest(std::span<const std::uint8_t> bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

// The most records in a piece of ReadInPieces: about 1 MB, which stays in the processor's
// cache between the read and its use.
constexpr std::int64_t kPieceRecords = 1296;

// Takes the savegame's lock, then removes what killed writers (on either system) left beside
// the savegame: their half-written replacements and copies, which exist only under this lock.
FileLock LockSavegame(const std::string& path, std::chrono::milliseconds patience) {
  std::optional<FileLock> lock = FileLock::Acquire(path, patience);
  if (!lock) throw SavegameBusyError(patience);
  const std::string& name = lock->name();
  RemoveLeftoversUnderLock(*lock, [&](std::string_view owner) {
#ifdef _WIN32
    if (EqualIgnoringAsciiCase(owner, name)) return true;  // Windows names ignore letter case
#endif
    return owner == name || ParseCopyName(name, owner).has_value();
  });
  return std::move(*lock);
}

}  // namespace

SavegameBytes ReadBoundedSavegame(FileHandle& file) {
  // The length is a hint only (a device tells 0, the game may append meanwhile); a file that
  // tells more than the bound is refused at once.
  const std::int64_t length = file.Length();
  if (length > MaxSavegameBytes) throw SavegameTooLargeError(file.path());
  // Room for one record more than told shows whether there is more, without a second read when
  // not, and lets an import append its record without moving the whole savegame in memory.
  SavegameBytes bytes = file.ReadAt(0, static_cast<std::size_t>(length) + SlotRecordSize);
  while (bytes.size() > static_cast<std::size_t>(length) && static_cast<std::int64_t>(bytes.size()) <= MaxSavegameBytes) {
    const std::size_t room = static_cast<std::size_t>(MaxSavegameBytes + 1) - bytes.size();
    const SavegameBytes more = file.ReadAt(static_cast<std::int64_t>(bytes.size()), std::min<std::size_t>(room, 1 << 20));
    if (more.empty()) break;
    bytes.insert(bytes.end(), more.begin(), more.end());
  }
  if (static_cast<std::int64_t>(bytes.size()) > MaxSavegameBytes) throw SavegameTooLargeError(file.path());
  return bytes;
}

SavegameBusyError::SavegameBusyError(std::chrono::milliseconds waited)
    : Error("Another Slotwright 2 program is changing the savegame and did not finish within " +
            (waited.count() % 1000 == 0 ? std::to_string(waited.count() / 1000) + " seconds"
                                        : std::to_string(waited.count()) + " ms") +
            ". Nothing was written; try again.") {}

SavegameTooLargeError::SavegameTooLargeError(const std::string& path)
    : Error(path + " is too large for a savegame (more than " + std::to_string(MaxSavegameSlots) + " slots, " +
            std::to_string(MaxSavegameBytes) + " bytes); it was not read.") {}

SavegameWouldBeTooLargeError::SavegameWouldBeTooLargeError()
    : Error("The savegame would hold more than " + std::to_string(MaxSavegameSlots) +
            " slots, more than this program reads; nothing was written.") {}

OutsideChangeError::OutsideChangeError(std::int64_t slotCount)
    : Error("The savegame was changed by another program since it was read (it now holds " +
            std::to_string(slotCount) + " slots). Nothing was written; use Refresh all.") {}

std::int32_t SlotCountOf(const SavegameBytes& savegame) {
  return static_cast<std::int32_t>(SlotCount(static_cast<std::int64_t>(savegame.size())));
}

Slot SlotAt(const SavegameBytes& savegame, std::int32_t slotNumber) {
  const std::int64_t position = SavegameFields::FieldPosition(slotNumber, 0);
  if (position < 0) throw IoError(kNegativeSeekCode, "I/O error 131");
  if (slotNumber > SlotCountOf(savegame)) throw IoError(kReadBeyondEndCode, "Read beyond end of file");
  return Slot(std::span(savegame).subspan(static_cast<std::size_t>(position), SlotRecordSize));
}

SavegameBytes WithSlot(SavegameBytes savegame, std::int32_t slotNumber, const Slot& slot) {
  SlotAt(savegame, slotNumber);  // the same refusals as a read of it
  const auto position = static_cast<std::size_t>(SavegameFields::FieldPosition(slotNumber, 0));
  std::copy(slot.bytes().begin(), slot.bytes().end(), savegame.begin() + static_cast<std::ptrdiff_t>(position));
  return savegame;
}

SavegameBytes SavegameStore::ReadAll() {
  // For reading only: a read-only savegame (a copy from a CD) can be looked at; a change opens it
  // for writing and is refused.
  FileHandle file = FileHandle::OpenForReading(fields_.GetSavegamePath());
  Snapshot snapshot = ReadSnapshot(file);
  file.Close();
  Saw(snapshot.stamp, snapshot.bytes);
  return std::move(snapshot.bytes);
}

void SavegameStore::ReadInPieces(const Piece& piece) {
  FileHandle file = FileHandle::OpenForReading(fields_.GetSavegamePath());
  // Whole records, one more than the file holds now, up to a piece: a short savegame takes one
  // read into a buffer of its size.
  const auto records = static_cast<std::size_t>(std::clamp<std::int64_t>(SlotCount(file.Length()) + 1, 1, kPieceRecords));
  // Not zeroed first: only the bytes a read put there are ever looked at.
  const std::size_t room = records * SlotRecordSize;
  const auto storage = std::make_unique_for_overwrite<std::uint8_t[]>(room);
  const std::span<std::uint8_t> buffer(storage.get(), room);
  XXH3_state_t digest;
  // As ReadSnapshot: the stamp is taken before the bytes, and a read that a write overlapped
  // is read again; if writes go on, the bytes hold at least what the stamp says.
  for (int attempt = 0;; ++attempt) {
    const FileStamp before = file.Stamp();
    if (before.size > MaxSavegameBytes) throw SavegameTooLargeError(file.path());
    XXH3_64bits_reset(&digest);
    std::size_t offset = 0;
    for (;;) {
      const std::size_t got = file.ReadInto(static_cast<std::int64_t>(offset), buffer);
      if (got == 0) break;
      // A device that never ends, or a file grown past the bound while it was read.
      if (offset + got > static_cast<std::size_t>(MaxSavegameBytes)) throw SavegameTooLargeError(file.path());
      XXH3_64bits_update(&digest, buffer.data(), got);
      piece(offset, std::span<const std::uint8_t>(buffer.first(got)));
      offset += got;
      if (got < buffer.size()) break;  // the end of the file
    }
    const FileStamp after = file.Stamp();
    if (before == after || attempt == 3) {
      file.Close();
      seen_ = SeenState{before == after ? after : before, offset, XXH3_64bits_digest(&digest)};
      return;
    }
  }
}

void SavegameStore::Saw(const FileStamp& stamp, const SavegameBytes& content) {
  seen_ = SeenState{stamp, content.size(), ContentDigest(content)};
}

bool SavegameStore::Extends(const SavegameBytes& content) const {
  return seen_ && content.size() >= seen_->checkedSize &&
         ContentDigest(std::span(content).first(seen_->checkedSize)) == seen_->digest;
}

SavegameStore::Look SavegameStore::LookAgain() {
  Look look;
  std::optional<FileHandle> file = FileHandle::OpenIfPresent(fields_.GetSavegamePath(), FileAccess::kReadOnly);
  if (!file) {
    look.standing = seen_ && !seen_->stamp.exists ? Standing::kNone : Standing::kOther;
    return look;
  }
  if (seen_ && file->Stamp() == seen_->stamp) return look;
  Snapshot snapshot = ReadSnapshot(*file);
  file->Close();
  if (seen_ && snapshot.stamp == seen_->stamp) return look;
  if (!Extends(snapshot.bytes)) {
    look.standing = Standing::kOther;
    look.bytes = std::move(snapshot.bytes);
    return look;
  }
  // Every byte seen is still there: written again as it was (nothing to show), or grown.
  const bool grown = snapshot.bytes.size() > seen_->checkedSize;
  Saw(snapshot.stamp, snapshot.bytes);
  if (grown) {
    look.standing = Standing::kAppended;
    look.bytes = std::move(snapshot.bytes);
  }
  return look;
}

bool SavegameStore::CreateIfMissing() {
  const std::string path = fields_.GetSavegamePath();
  if (StampOf(path).exists) return false;
  const FileLock lock = LockSavegame(path, lockPatience_);
  if (StampOf(path).exists) return false;
  ReplacementFile file(path);
  warning_.reset();
  const FileStamp written = ReplaceKeepingAppends(path, file, {}, KnownFile{}, warning_);
  Saw(written, {});
  return true;
}

Slot SavegameStore::ReadSlot(std::int32_t slotNumber) {
  FileHandle file = FileHandle::OpenForReading(fields_.GetSavegamePath());
  const std::int64_t position = SavegameFields::FieldPosition(slotNumber, 0);
  if (position < 0) throw IoError(kNegativeSeekCode, "I/O error 131");
  const SavegameBytes record = file.ReadAt(position, SlotRecordSize);
  if (record.size() < static_cast<std::size_t>(SlotRecordSize)) {
    const FileStamp now = file.Stamp();
    if (seen_ && now != seen_->stamp) throw OutsideChangeError(SlotCount(now.size));
    throw IoError(kReadBeyondEndCode, "Read beyond end of file");
  }
  file.Close();
  return Slot(record);
}

void SavegameStore::Change(const std::function<SavegameBytes(SavegameBytes current)>& change,
                           const std::function<void()>& beforeWrite) {
  Write(change, true, beforeWrite);
}

void SavegameStore::Replace(SavegameBytes content, const std::function<void()>& beforeWrite) {
  Write(
      [&](SavegameBytes current) {
        // The game's saves since the file was seen stay, after the new content.
        if (seen_ && current.size() > seen_->checkedSize && Extends(current))
          content.insert(content.end(), current.begin() + static_cast<std::ptrdiff_t>(seen_->checkedSize), current.end());
        return std::move(content);
      },
      false, beforeWrite);
}

void SavegameStore::Write(const std::function<SavegameBytes(SavegameBytes current)>& change, bool readCurrent,
                          const std::function<void()>& beforeWrite) {
  const std::string path = fields_.GetSavegamePath();
  warning_.reset();
  const FileLock lock = LockSavegame(path, lockPatience_);
  KnownFile known;  // a missing file reads as empty, with a stamp that says so
  SavegameBytes current;
  known.file = FileHandle::OpenIfPresent(path, FileAccess::kReadWrite);
  // A savegame past the bound is not read whole by a replacement: the way back from it stays open.
  if (known.file && (readCurrent || known.file->Length() <= MaxSavegameBytes)) {
    Snapshot snapshot = ReadSnapshot(*known.file);
    known.Took(snapshot.bytes);
    known.stamp = snapshot.stamp;
    current = std::move(snapshot.bytes);
  } else if (known.file) {
    // Only what a later look compares: the last records, however large the file.
    known.stamp = known.file->Stamp();
    known.size = static_cast<std::size_t>(known.stamp.size);
    const std::size_t kept = std::min<std::size_t>(known.size, kComparedBeforeTheEnd);
    known.tail = known.file->ReadAt(static_cast<std::int64_t>(known.size - kept), kept);
    if (known.tail.size() != kept) throw OutsideChangeError(SlotCount(known.file->Length()));
  }
  // The game's saves since the file was seen are no reason to refuse: they are in `current`.
  if (seen_ && known.stamp != seen_->stamp && !Extends(current))
    throw OutsideChangeError(SlotCount(known.stamp.size));
  SavegameBytes replacement = change(std::move(current));
  // Never a savegame this program would then refuse to read.
  if (static_cast<std::int64_t>(replacement.size()) > MaxSavegameBytes) throw SavegameWouldBeTooLargeError();
  // A savegame that may not be replaced, or a new content that does not fit on the disk, is
  // refused before the automatic copy is made: the copy may be a second name of the file
  // being replaced, which only the rename then sets apart from the savegame.
  ReplacementFile file(path);
  file.Write(replacement);
  if (beforeWrite) beforeWrite();
  const std::size_t checkedSize = replacement.size();
  const std::uint64_t digest = ContentDigest(replacement);
  const FileStamp written = ReplaceKeepingAppends(path, file, std::move(replacement), std::move(known), warning_);
  seen_ = SeenState{written, checkedSize, digest};
}

}  // namespace sw2
