/*
 * Turns the list of earlier copies into table rows once, in the constructor, and works out the
 * effect of a restore anew for each selection. SelectRow stores the index and calls
 * ShowDifference, which sets the summary, the difference lines and the restore flag together, so
 * the three describe the same row. Rows and copies share one index, and the savegame bytes taken
 * at construction stay the base of every comparison.
 */
#include "editor/restore_form.h"

#include <cstdio>
#include <map>

#include "util/utils.h"

namespace sw2 {
namespace {

std::u16string Decimal(std::int64_t number) { return FromUtf8(std::to_string(number)); }

std::u16string WhenText(const CopyName& name) {
  const LocalDateTime& t = name.stamp;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  std::u16string when = FromUtf8(text);
  // Copies made within one second are told apart by their number.
  if (name.sequence > 1) when += u" (" + Decimal(name.sequence) + u")";
  return when;
}

// An empty result means nothing to warn about; the constructor sets the row's warning flag from
// that. Unreadable is tested first, so its reason takes precedence over a byte count.
std::u16string WarningText(const EarlierCopy& copy) {
  if (!copy.unreadable.empty()) return u"Cannot be read: " + FromUtf8(copy.unreadable);
  if (copy.TrailingBytes() == 0) return {};
  return u"Not a whole number of slots: " + Decimal(copy.TrailingBytes()) + u" bytes after the last whole slot";
}

std::u16string Joined(const std::vector<std::u16string>& parts, const std::u16string& between) {
  std::u16string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? between : u"") + parts[i];
  return joined;
}

}  // namespace

RestoreForm::RestoreForm(std::vector<EarlierCopy> copies, SavegameBytes savegame,
                         const std::u16string& savegameForDisplay)
    : copies_(std::move(copies)), savegame_(std::move(savegame)) {
  // Reads the member copies_, because the parameter has already been moved from.
  heading_ = copies_.empty() ? u"No earlier copy of " + savegameForDisplay + u" was found beside it."
                             : u"Copies of " + savegameForDisplay +
                                   u" kept beside it, newest first. Restoring one first keeps a copy of the savegame "
                                   u"as it is now.";
  for (const EarlierCopy& copy : copies_) {
    const std::u16string tip = FromUtf8(copy.fileName);
    const std::vector<std::u16string> players = copy.PlayerNames();
    Row row;
    row.cells[kWhen] = {WhenText(copy.name), tip};
    row.cells[kKind] = {copy.name.kind == CopyKind::kAutomatic ? u"Automatic copy" : u"Backup", tip};
    row.cells[kSlots] = {copy.unreadable.empty() ? Decimal(copy.SlotCount()) : std::u16string(), tip};
    row.cells[kPlayers] = {Joined(players, u", "), Joined(players, u"\n")};
    const std::u16string warning = WarningText(copy);
    row.cells[kWarning] = {warning, warning};
    row.warning = !warning.empty();
    rows_.push_back(std::move(row));
  }
  SelectRow(copies_.empty() ? -1 : 0);
}

void RestoreForm::SelectRow(int row) {
  // The test for a negative row comes before the cast, which would turn -1 into a huge index. With
  // 3 copies, rows 0 to 2 are kept and 3 becomes -1.
  selected_ = row >= 0 && static_cast<std::size_t>(row) < copies_.size() ? row : -1;
  ShowDifference();
}

void RestoreForm::ShowDifference() {
  // Cleared before the early returns, so that no lines of the previous selection stay under a
  // summary without a comparison.
  lines_.clear();
  if (selected_ < 0) {
    summary_ = copies_.empty() ? std::u16string() : u"Select the copy to restore.";
    restoreEnabled_ = false;
    return;
  }
  const EarlierCopy& copy = copies_[static_cast<std::size_t>(selected_)];
  if (!copy.unreadable.empty()) {
    summary_ = u"This copy cannot be read: " + FromUtf8(copy.unreadable);
    restoreEnabled_ = false;
    return;
  }
  restoreEnabled_ = true;
  const CopyDifference difference = DifferenceOf(copy.bytes, savegame_);
  summary_ = FromUtf8(DescribeDifference(difference));
  if (copy.TrailingBytes() != 0) summary_ += u" The copy is not a whole number of slots: the game may not read it.";

  // One line per slot that differs, in slot order, named as the list shows it: a slot removed
  // by its number now, one added or changed by its number once restored.
  const auto nameIn = [](const SavegameBytes& bytes, std::int32_t number) { return SlotAt(bytes, number).PlayerName(); };
  // Sorted by slot number, and a number may occur twice: slot 3 removed and another slot 3 added
  // give two lines, the removed one first, as equal keys keep their insertion order.
  std::multimap<std::int32_t, std::u16string> lines;
  for (const std::int32_t n : difference.removed)
    lines.emplace(n, u"Slot " + Decimal(n) + u" > " + nameIn(savegame_, n) + u": removed");
  for (const std::int32_t n : difference.added)
    lines.emplace(n, u"Slot " + Decimal(n) + u" > " + nameIn(copy.bytes, n) + u": added");
  for (std::size_t k = 0; k < difference.changed.size(); ++k) {
    const std::int32_t n = difference.changed[k];
    // The two lists run in parallel: with changed 4 and changedNow 5, slot 5 of the savegame is
    // compared with slot 4 of the copy, and the line says "Slot 4".
    const std::u16string now = nameIn(savegame_, difference.changedNow[k]);
    const std::u16string then = nameIn(copy.bytes, n);
    std::u16string line = u"Slot " + Decimal(n) + u" > " + now + u": changed";
    if (then != now) line += u" (" + then + u" in the copy)";
    lines.emplace(n, std::move(line));
  }
  for (auto& [number, line] : lines) lines_.push_back(std::move(line));
}

}  // namespace sw2
