#include "savegame/auto_backup.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/new_file.h"
#include "platform/path_text.h"
#include "savegame/earlier_copies.h"
#include "savegame/file_bytes.h"

namespace sw2 {
namespace {

namespace fs = std::filesystem;

// Names tried for one copy: a folder holding this many copies of one second was not filled by
// the program.
constexpr int kMostCopyNames = 1000;

// The key that identifies a savegame however its path was spelled.
std::string Identity(const std::string& path) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(PathFromUtf8(path), ec);
  return Utf8FromPath(ec ? PathFromUtf8(path).lexically_normal() : canonical);
}

// A savegame that does not exist yet has nothing to keep.
bool SavegameExists(const std::string& savegamePath) {
  return FileHandle::OpenIfPresent(savegamePath, FileAccess::kReadOnly).has_value();
}

// Seconds since a fixed day, from the stamp alone: enough to tell how far apart two copies are.
std::int64_t SecondsOf(const LocalDateTime& t) {
  // Days from civil (Howard Hinnant's algorithm), proleptic Gregorian calendar.
  const int y = t.year - (t.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (t.month + (t.month > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const std::int64_t days = std::int64_t{era} * 146097 + dayOfEra;
  return ((days * 24 + t.hour) * 60 + t.minute) * 60 + t.second;
}

bool IsRegularFile(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

struct FoundCopy {
  CopyName name;
  std::string fileName;
};

// The automatic copies in `folder` that the program could have made: regular files (no link,
// folder or FIFO), named exactly as it names them with a real date, and not dated more than a
// day after `now` (no clock of ours made those). `made` is left out: it always stays.
std::vector<FoundCopy> OwnCopies(const fs::path& folder, const std::string& savegameName, const std::string& made,
                                 const LocalDateTime& now) {
  std::vector<FoundCopy> copies;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = Utf8FromPath(it->path().filename());
    const std::optional<CopyName> parsed = ParseCopyName(savegameName, entry);
    if (entry == made || !parsed || parsed->kind != CopyKind::kAutomatic) continue;
    if (SecondsOf(parsed->stamp) > SecondsOf(now) + AutoBackup::kSecondsPerDay) continue;
    std::error_code statusError;
    if (it->symlink_status(statusError).type() != fs::file_type::regular || statusError) continue;
    copies.push_back({*parsed, entry});
  }
  std::sort(copies.begin(), copies.end(), [](const FoundCopy& a, const FoundCopy& b) { return a.name.Age() < b.name.Age(); });
  return copies;
}

}  // namespace

std::vector<bool> AutoBackup::CopiesToKeep(const std::vector<LocalDateTime>& oldestFirst, std::size_t newest,
                                           std::size_t sessions) {
  const std::size_t count = oldestFirst.size();
  std::vector<bool> kept(count, false);
  for (std::size_t i = count > newest ? count - newest : 0; i < count; ++i) kept[i] = true;
  std::size_t sessionsKept = 0;
  for (std::size_t i = count; i-- > 0 && sessionsKept < sessions;) {
    const bool startsSession = i == 0 || SecondsOf(oldestFirst[i]) - SecondsOf(oldestFirst[i - 1]) > kSessionGapSeconds;
    if (!startsSession) continue;
    kept[i] = true;
    ++sessionsKept;
  }
  return kept;
}

AutoBackup::AutoBackup(Clock clock, std::size_t keep) : clock_(std::move(clock)), keep_(std::max<std::size_t>(keep, 1)) {}

std::string AutoBackup::MakeCopy(const std::string& savegamePath, const LocalDateTime& now) {
  const fs::path savegame = PathFromUtf8(savegamePath);
  const std::string name = Utf8FromPath(savegame.filename());
  const std::string target = Utf8FromPath(savegame.parent_path() / PathFromUtf8(AutomaticCopyName(name, now)));
  const std::string copy = [&] {
    // The file about to be replaced is the savegame as it was: a second name for it is the copy,
    // at no cost however large it is. A link is never made into a taken name (-2, -3, ... as
    // for a copy); it names the file the savegame path leads to, beside the savegame.
    for (int sequence = 1; sequence <= kMostCopyNames; ++sequence) {
      const std::string candidate = sequence == 1 ? target : target + "-" + std::to_string(sequence);
      const LinkOutcome linked = LinkUnderNewName(savegamePath, candidate);
      if (linked == LinkOutcome::kLinked) return candidate;
      if (linked == LinkOutcome::kNotPossible) break;
    }
    // No link here (FAT, another file system, no rights): a copy. Any entry of a copy's name, a
    // FIFO, a folder or a dangling link included, is someone's; the copy goes a piece at a
    // time, so a savegame of any size can be kept.
    return detail::CopyToFreshName(savegamePath, target);
  }();
  done_.insert(Identity(savegamePath));
  return copy;
}

void AutoBackup::BeforeChange(const std::string& savegamePath) {
  if (done_.count(Identity(savegamePath)) != 0) return;
  if (!SavegameExists(savegamePath)) return;
  const LocalDateTime now = clock_();
  RemoveCopiesTooMany(savegamePath, MakeCopy(savegamePath, now), now, "");
}

std::optional<std::string> AutoBackup::KeepCopyNow(const std::string& savegamePath, const std::string& alsoKeep) {
  if (!SavegameExists(savegamePath)) return std::nullopt;
  const LocalDateTime now = clock_();
  const std::string made = MakeCopy(savegamePath, now);
  RemoveCopiesTooMany(savegamePath, made, now, alsoKeep);
  return made;
}

void AutoBackup::RemoveCopiesTooMany(const std::string& savegamePath, const std::string& made, const LocalDateTime& now,
                                     const std::string& alsoKeep) {
  const fs::path savegame = PathFromUtf8(savegamePath);
  const fs::path folder = savegame.has_parent_path() ? savegame.parent_path() : ".";
  const std::vector<FoundCopy> copies =
      OwnCopies(folder, Utf8FromPath(savegame.filename()), Utf8FromPath(PathFromUtf8(made).filename()), now);
  std::vector<LocalDateTime> stamps;
  for (const FoundCopy& copy : copies) stamps.push_back(copy.name.stamp);
  // The copy just made counts as the newest, whatever its stamp says (the clock may have been
  // turned back, as at the end of summer time): it protects this change and always stays.
  stamps.push_back(now);
  const std::vector<bool> kept = CopiesToKeep(stamps, keep_, keep_);
  const std::string spared = alsoKeep.empty() ? "" : Utf8FromPath(PathFromUtf8(alsoKeep).filename());
  for (std::size_t i = 0; i < copies.size(); ++i) {
    if (kept[i] || copies[i].fileName == spared) continue;
    const fs::path path = folder / PathFromUtf8(copies[i].fileName);
    std::error_code ec;
    // Checked again just before: only a regular file goes, never what took its name meanwhile.
    if (IsRegularFile(path)) fs::remove(path, ec);  // a copy too many is better than a failed change
  }
}

}  // namespace sw2
