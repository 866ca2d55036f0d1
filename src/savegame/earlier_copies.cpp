/*
 * Finds the copies lying beside a savegame by their names alone, reads them, puts into words what
 * restoring one would change, and hands the chosen one to the store. A folder entry becomes an
 * EarlierCopy only after its name has been parsed and it has proved to be a regular file. Its
 * bytes are loaded while listing or later, one copy at a time; a copy listed by name only must go
 * through ReadCopyContent before it is compared or restored, because until then its bytes are
 * empty. Nothing is cached between calls, so a list shows the folder as it was when listed.
 */
#include "savegame/earlier_copies.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/errors.h"
#include "platform/path_text.h"
#include "platform/regular_file.h"
#include "savegame/copy_difference.h"
#include "savegame/file_bytes.h"
#include "savegame/slot_record.h"

namespace sw2 {
namespace {

constexpr std::string_view kAutoMark = ".auto-";
constexpr std::size_t kStampLength = 15;  // yyyymmdd-hhnnss

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only, which callers check first. They pass at most five, so the value cannot
// overflow an int.
int Number(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Hour, minute and second need no lower bound here, as they come from digits and cannot be
// negative. The month is checked before it indexes the table. February 29 passes for 2000
// (divisible by 400) but not for 1900.
bool IsRealDateTime(const LocalDateTime& t) {
  static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1) return false;
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  const int days = kDaysIn[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
  return t.day <= days && t.hour <= 23 && t.minute <= 59 && t.second <= 60;
}

std::optional<LocalDateTime> ParseStamp(std::string_view text) {
  // The length is tested first, so that the index and the substrings after it stay within the
  // text.
  if (text.size() != kStampLength || text[8] != '-' || !AllDigits(text.substr(0, 8)) || !AllDigits(text.substr(9))) {
    return std::nullopt;
  }
  const LocalDateTime stamp{Number(text.substr(0, 4)),  Number(text.substr(4, 2)),  Number(text.substr(6, 2)),
                            Number(text.substr(9, 2)), Number(text.substr(11, 2)), Number(text.substr(13, 2))};
  if (!IsRealDateTime(stamp)) return std::nullopt;
  return stamp;
}

// The list of slot numbers as a player reads it: "slot 4", "slots 2 and 3", "slots 1, 2 and 5".
std::string SlotList(const std::vector<std::int32_t>& numbers) {
  // An empty list would give a bare "slots ", so callers ask only for lists that hold something.
  std::string text = numbers.size() == 1 ? "slot " : "slots ";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
    text += std::to_string(numbers[i]);
  }
  return text;
}

}  // namespace

std::optional<CopyName> ParseCopyName(std::string_view savegameName, std::string_view name) {
  if (savegameName.empty() || name.size() <= savegameName.size() || name.substr(0, savegameName.size()) != savegameName) {
    return std::nullopt;
  }
  std::string_view rest = name.substr(savegameName.size());
  CopyName parsed;
  // The automatic mark must be tried before the plain dot, since it starts with one too:
  // ".auto-20240229-101500" would otherwise count as a button's copy and fail on its stamp.
  if (rest.substr(0, kAutoMark.size()) == kAutoMark) {
    parsed.kind = CopyKind::kAutomatic;
    rest.remove_prefix(kAutoMark.size());
  } else if (!rest.empty() && rest[0] == '.') {
    parsed.kind = CopyKind::kBackup;
    rest.remove_prefix(1);
  } else {
    return std::nullopt;
  }
  if (rest.size() > kStampLength) {
    // "-n" with n from 2 on, written without leading zeros, so that every copy has one name.
    const std::string_view sequence = rest.substr(kStampLength);
    // At most five digits are taken, so n ends at 99999. "-02" fails on its leading zero, and "-1"
    // on the test below, because the first copy of a second carries no suffix.
    if (sequence.size() < 2 || sequence.size() > 6 || sequence[0] != '-' || !AllDigits(sequence.substr(1)) ||
        sequence[1] == '0') {
      return std::nullopt;
    }
    parsed.sequence = Number(sequence.substr(1));
    if (parsed.sequence < 2) return std::nullopt;
    rest = rest.substr(0, kStampLength);
  }
  // A rest shorter than a stamp arrives here uncut and is refused by the length test in
  // ParseStamp.
  const std::optional<LocalDateTime> stamp = ParseStamp(rest);
  if (!stamp) return std::nullopt;
  parsed.stamp = *stamp;
  return parsed;
}

std::string AutomaticCopyName(std::string_view savegameName, const LocalDateTime& stamp, int sequence) {
  std::string name = std::string(savegameName) + std::string(kAutoMark) + detail::TimeStampText(stamp);
  if (sequence > 1) name += "-" + std::to_string(sequence);
  return name;
}

std::vector<std::u16string> EarlierCopy::PlayerNames() const {
  std::vector<std::u16string> names;
  for (std::int32_t number = 1; number <= SlotCount(); ++number) names.push_back(SlotAt(bytes, number).PlayerName());
  return names;
}

// An Error ends up as text in the copy instead of leaving this function, so one unreadable copy
// does not stop the listing of the others.
void ReadCopyContent(EarlierCopy& copy) {
  try {
    RegularFileContent content = ReadRegularFile(copy.path, MaxSavegameBytes);
    if (content.tooLarge) {
      copy.tooLarge = true;
      copy.unreadable = "Too large to be a savegame: " + std::to_string(content.size) + " bytes";
    } else {
      copy.bytes = std::move(content.bytes);
    }
  } catch (const Error& failure) {
    copy.unreadable = failure.what();
  }
}

std::vector<EarlierCopy> ListEarlierCopies(const std::string& savegamePath, CopyContent content) {
  namespace fs = std::filesystem;
  const fs::path savegame = PathFromUtf8(savegamePath);
  const std::string savegameName = Utf8FromPath(savegame.filename());
  // A bare file name has an empty parent path, which cannot be listed; "." stands for the current
  // folder.
  const fs::path folder = savegame.has_parent_path() ? savegame.parent_path() : fs::path(".");
  std::vector<EarlierCopy> copies;
  std::error_code ec;
  // Errors go to `ec` rather than being thrown: a folder that cannot be opened gives an empty
  // list, and a failure midway ends the loop with the copies found so far.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string fileName = Utf8FromPath(it->path().filename());
    const std::optional<CopyName> name = ParseCopyName(savegameName, fileName);
    if (!name) continue;
    std::error_code statusError;
    // A link under a copy's name was not made by the program; what it points to is not a copy.
    if (!fs::is_regular_file(it->symlink_status(statusError)) || statusError) continue;
    EarlierCopy copy;
    copy.path = Utf8FromPath(folder / PathFromUtf8(fileName));
    copy.fileName = fileName;
    copy.name = *name;
    if (content == CopyContent::kRead) ReadCopyContent(copy);
    copies.push_back(std::move(copy));
  }
  // The sequence is compared as a number within Age, so "-10" counts as newer than "-2", which
  // comparing the names as text would reverse.
  std::sort(copies.begin(), copies.end(), [](const EarlierCopy& a, const EarlierCopy& b) {
    if (a.name.Age() != b.name.Age()) return a.name.Age() > b.name.Age();
    if (a.name.kind != b.name.kind) return a.name.kind == CopyKind::kAutomatic;
    return a.fileName > b.fileName;
  });
  return copies;
}

CopyDifference DifferenceOf(const SavegameBytes& copy, const SavegameBytes& savegame) {
  return MatchedDifferenceOf(copy, savegame);
}

std::string DescribeDifference(const CopyDifference& difference) {
  if (difference.Same()) return "It holds the same bytes as the savegame now.";
  // At least one part is always added, because Same() has just tested the same three lists and the
  // flag.
  std::vector<std::string> parts;
  if (!difference.added.empty()) parts.push_back("adds " + SlotList(difference.added));
  if (!difference.removed.empty()) parts.push_back("removes " + SlotList(difference.removed));
  if (!difference.changed.empty()) parts.push_back("changes " + SlotList(difference.changed));
  if (difference.trailingBytesDiffer) parts.push_back("changes the bytes after the last whole slot");
  std::string text = "Restoring it ";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text + ".";
}

void RestoreEarlierCopy(SavegameStore& store, const EarlierCopy& copy, const std::function<void()>& beforeWrite) {
  // An unreadable copy has no bytes, so going on would replace the savegame with nothing. Throwing
  // here also comes before `beforeWrite` can run.
  if (!copy.unreadable.empty()) throw Error(copy.unreadable);
  store.Replace(copy.bytes, beforeWrite);
}

}  // namespace sw2
