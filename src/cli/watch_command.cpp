#include "cli/watch_command.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "cli/slot_report.h"
#include "platform/file_handle.h"
#include "platform/file_stamp.h"
#include "platform/file_watch.h"
#include "savegame/slot_record.h"

namespace sw2::cli {
namespace {

// What is known of the savegame: its identity and how many whole records it held.
struct Seen {
  FileStamp stamp;
  std::int64_t records = 0;
};

// The records of `file` from record `first` (0-based) to its end; only they are read, so a
// long career's savegame costs no more than the saves themselves.
std::vector<Slot> RecordsFrom(FileHandle& file, std::int64_t first, std::int64_t end) {
  std::vector<Slot> slots;
  const std::vector<std::uint8_t> bytes =
      file.ReadAt(first * SlotRecordSize, static_cast<std::size_t>((end - first) * SlotRecordSize));
  for (std::size_t at = 0; at + SlotRecordSize <= bytes.size(); at += SlotRecordSize)
    slots.emplace_back(std::span(bytes).subspan(at, SlotRecordSize));
  return slots;
}

// "race 5 Rocky Too": the number, then the name of the editor's list entry ("05 Rocky Too")
// when the list has one.
std::string Numbered(const char* what, const Json& fields, const char* key) {
  const std::string label = fields["labels"][key].get<std::string>();
  return std::string(what) + " " + std::to_string(fields[key].get<std::int64_t>()) +
         (label.size() > 3 ? " " + label.substr(3) : "");
}

std::string SaveLine(const Json& fields) {
  return "Slot " + std::to_string(fields["slot"].get<std::int64_t>()) + " > " + fields["player"].get<std::string>() +
         ": money " + std::to_string(fields["money"].get<std::int64_t>()) + ", " +
         Numbered("race", fields, "current_race") + ", " + Numbered("car", fields, "current_car") + "\n";
}

}  // namespace

void WatchSaves(const std::string& savegamePath, bool asJson, bool once, std::ostream& out, std::ostream& err) {
  // The watch comes first, so that a save made while the savegame is first looked at is not
  // missed: it is then seen on the first wait.
  FileWatch watch(savegamePath);
  const auto look = [&](std::optional<FileHandle>& file) {
    file = FileHandle::OpenIfPresent(savegamePath, FileAccess::kReadOnly);
    Seen now;
    if (file) {
      now.stamp = file->Stamp();
      now.records = now.stamp.size / SlotRecordSize;
    }
    return now;
  };
  std::optional<FileHandle> file;
  Seen seen = look(file);
  err << "Watching " << savegamePath << " (" << seen.records << " slots); each save the game makes is printed as it "
      << "happens." << std::endl;
  for (;;) {
    if (!watch.WaitForChange(std::chrono::hours(1))) continue;
    const Seen now = look(file);
    const bool sameFile = now.stamp.exists && seen.stamp.exists && now.stamp.device == seen.stamp.device &&
                          now.stamp.inode == seen.stamp.inode;
    // The game appends to the file it has: the same file, grown. A new file (a first save
    // into a missing savegame) counts as grown from nothing.
    const bool appended = (sameFile || !seen.stamp.exists) && now.stamp.size >= seen.stamp.size;
    if (!appended) {
      err << "The savegame was replaced; it now holds " << now.records << " slots." << std::endl;
      seen = now;
      continue;
    }
    bool printed = false;
    if (now.records > seen.records) {
      std::int64_t number = seen.records;
      for (const Slot& slot : RecordsFrom(*file, seen.records, now.records)) {
        ++number;
        const Json fields = ShowSlot(slot, static_cast<std::int32_t>(number), number == now.records, !asJson);
        out << (asJson ? fields.dump() + "\n" : SaveLine(fields)) << std::flush;
        printed = true;
      }
    }
    seen = now;
    if (once && printed) return;
  }
}

}  // namespace sw2::cli
