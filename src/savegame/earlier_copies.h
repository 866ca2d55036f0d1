#pragma once
// Going back: the copies of a savegame kept beside it, and what restoring one would change.
// Two kinds of copy exist, told apart by their names only:
//   <savegame name>.auto-yyyymmdd-hhnnss[-n]  the program's automatic copies; "-n" (n = 2, 3, ...)
//                                             when more than one was made within one second
//   <savegame name>.yyyymmdd-hhnnss[-n]       the backup button's copies, "-n" likewise
// The stamp must be a real date and time (month 1-12, a day the month has, hour 0-23, minute
// 0-59, second 0-60): ".99999999-999999" or a month 13 is not a name the program makes.
// No other file beside the savegame is ever listed or restored, whatever it holds.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/clock.h"
#include "savegame/slot_record.h"
#include "savegame/savegame_store.h"

namespace sw2 {

enum class CopyKind { kAutomatic, kBackup };

// What a copy's name says about it.
struct CopyName {
  CopyKind kind = CopyKind::kAutomatic;
  LocalDateTime stamp;
  int sequence = 1;  // the n of "-n"; 1 for a name without it

  // Orders copies by when they were made: stamp, then sequence.
  auto Age() const {
    return std::tuple(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second, sequence);
  }
};

// What `name` says when it is the name of a copy of the savegame called `savegameName`; nothing
// for every other name (a file the user named alike, a temporary file, another savegame's copy).
std::optional<CopyName> ParseCopyName(std::string_view savegameName, std::string_view name);

// "<savegameName>.auto-yyyymmdd-hhnnss", with "-<sequence>" added when `sequence` is above 1.
std::string AutomaticCopyName(std::string_view savegameName, const LocalDateTime& stamp, int sequence = 1);

// One copy beside the savegame, as found when the folder was listed.
struct EarlierCopy {
  std::string path;
  std::string fileName;
  CopyName name;
  SavegameBytes bytes;  // what restoring it writes, exactly as read when listed
  // Why it could not be read ("File access denied", "Too large to be a savegame: ... bytes",
  // ...); empty when it was read. A copy that could not be read has no bytes and cannot be
  // restored.
  std::string unreadable;
  bool tooLarge = false;  // larger than MaxSavegameBytes: listed, never read

  std::int32_t SlotCount() const { return SlotCountOf(bytes); }
  // Bytes after the last whole record: the game's file is a run of whole records, so a copy
  // with some is damaged or no savegame at all.
  std::int64_t TrailingBytes() const { return static_cast<std::int64_t>(bytes.size()) % SlotRecordSize; }
  // The player name of each whole record, in slot order.
  std::vector<std::u16string> PlayerNames() const;
};

// Every copy beside the savegame at `savegamePath`, newest first (by the stamp in the name; an
// automatic copy before a button's copy of the same second). Only regular files count: a link,
// folder or FIFO under a copy's name is not listed. Each copy is opened without following a link
// or waiting, and read only when it holds at most MaxSavegameBytes. A folder that cannot be
// listed gives no copies.
// With kNamesOnly the copies are not read (bytes stay empty, unreadable "" and tooLarge false)
// until ReadCopyContent reads one: a list of many large copies then holds one at a time.
enum class CopyContent { kRead, kNamesOnly };
std::vector<EarlierCopy> ListEarlierCopies(const std::string& savegamePath, CopyContent content = CopyContent::kRead);

// Reads `copy` as ListEarlierCopies does with kRead: its bytes, or why it cannot be read.
void ReadCopyContent(EarlierCopy& copy);

// What restoring `copy` over `savegame` does, record by record (copy_difference.h; 1-based
// numbers, ascending).
struct CopyDifference {
  std::vector<std::int32_t> added;    // records of the copy the savegame has no match for
  std::vector<std::int32_t> removed;  // records of the savegame the copy has no match for
  std::vector<std::int32_t> changed;  // records of the copy that take the place of another
  std::vector<std::int32_t> changedNow;  // those others, in the savegame, in step with `changed`
  bool trailingBytesDiffer = false;   // the bytes after the last whole record differ
  bool Same() const { return added.empty() && removed.empty() && changed.empty() && !trailingBytesDiffer; }
};
CopyDifference DifferenceOf(const SavegameBytes& copy, const SavegameBytes& savegame);

// One sentence for the player: "Restoring it adds slot 4, removes slots 2 and 3 and changes
// slot 1." or "It holds the same bytes as the savegame now."
std::string DescribeDifference(const CopyDifference& difference);

// Replaces the savegame of `store` whole with the bytes of `copy` as listed. The store's own
// checks apply: refused with OutsideChangeError when another program changed the savegame since
// the store last read it. `beforeWrite` runs once every check has passed (the copy of the
// savegame as it is, so that the restore can be undone). A copy that could not be read is
// refused with its reason and nothing is written.
void RestoreEarlierCopy(SavegameStore& store, const EarlierCopy& copy, const std::function<void()>& beforeWrite);

}  // namespace sw2
