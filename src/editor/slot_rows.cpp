/*
 * Keeps only the shown bytes of each savegame record, packed in one vector, and builds a row's
 * texts from them on request. Append copies the shown fields out of whole records and raises the
 * count; ShownSlot puts them back at their offsets in a zeroed record, so that Slot's own
 * accessors can read them. Row and Skipped go through that record, while RowsShowingDifferently
 * compares the packed bytes directly.
 */
#include "editor/slot_rows.h"

#include <algorithm>

#include "savegame/slot.h"
#include "savegame/slot_edits.h"
#include "savegame/slot_record.h"
#include "util/utils.h"

namespace sw2 {
namespace {

// The fields a row shows, where they lie in a record; their bytes follow one another in a row's
// shown bytes.
struct ShownField {
  std::int32_t offset;
  std::int32_t length;
};
// Append and ShownSlot both walk this table, so its order is the packed layout. The lengths must
// add up to kShownBytes, by which Append sizes its room: a longer table would write past the end.
constexpr ShownField kShownFields[] = {
    {GameMark, 4}, {PlayerName, PlayerNameLength}, {SavedDate, SavedDateLength}, {SavedTime, SavedTimeLength}};

// Whether row `row` of `a` and of `b` show alike: the mark, the name, the date and the time.
bool ShowAlike(const SlotRows& a, const SlotRows& b, std::int32_t row) {
  const std::span<const std::uint8_t> shownA = a.Shown(row);
  const std::span<const std::uint8_t> shownB = b.Shown(row);
  return std::equal(shownA.begin(), shownA.end(), shownB.begin());
}

std::u16string Decimal(std::int32_t number) { return FromUtf8(std::to_string(number)); }

}  // namespace

SlotRows::SlotRows(const SavegameBytes& savegame) { Append(savegame); }

void SlotRows::Append(std::span<const std::uint8_t> records) {
  // Integer division drops a partial record: 2000 bytes hold two records of 808, and the last 384
  // are ignored.
  const std::size_t whole = records.size() / SlotRecordSize;
  const std::size_t end = shown_.size();
  shown_.resize(end + whole * kShownBytes);
  // Taken only after the resize, which may move the buffer and invalidate earlier iterators.
  auto shown = shown_.begin() + static_cast<std::ptrdiff_t>(end);
  for (std::size_t record = 0; record < whole; ++record) {
    const auto start = records.begin() + static_cast<std::ptrdiff_t>(record * SlotRecordSize);
    for (const ShownField& field : kShownFields) shown = std::copy_n(start + field.offset, field.length, shown);
  }
  count_ += static_cast<std::int32_t>(whole);
}

void SlotRows::Reserve(std::int64_t rows) { shown_.reserve(static_cast<std::size_t>(rows) * kShownBytes); }

void SlotRows::Clear() {
  shown_.clear();
  count_ = 0;
}

std::span<const std::uint8_t> SlotRows::Shown(std::int32_t index) const {
  return std::span(shown_).subspan(static_cast<std::size_t>(index) * kShownBytes, kShownBytes);
}

Slot SlotRows::ShownSlot(std::int32_t index) const {
  Slot::Bytes record{};
  auto shown = Shown(index).begin();
  for (const ShownField& field : kShownFields) {
    std::copy_n(shown, field.length, record.begin() + field.offset);
    shown += field.length;
  }
  return Slot(record);
}

bool SlotRows::Skipped(std::int32_t index) const { return !ShownSlot(index).HasGameMark(); }

SlotRow SlotRows::Row(std::int32_t index) const {
  const std::int32_t number = index + 1;
  const Slot slot = ShownSlot(index);
  SlotRow row;
  row.newest = number == count_;
  row.skipped = !slot.HasGameMark();
  row.text = u"Slot " + Decimal(number) + u" > " + PlayerNameText(slot);
  row.tooltip = u"Saved on " + slot.SavedDate() + u" " + slot.SavedTime();
  if (row.newest) row.tooltip += u"\nThe newest save: the game's \"load the most recent game\" takes it.";
  if (row.skipped) row.tooltip += u"\nThe game skips this slot: its first four bytes are not the game's mark.";
  return row;
}

std::pair<std::int32_t, std::int32_t> RowsShowingDifferently(const SlotRows& before, const SlotRows& after) {
  const std::int32_t count = std::min(before.Count(), after.Count());
  std::int32_t first = 0;
  while (first < count && ShowAlike(before, after, first)) ++first;
  // The scan back stops at first, so one differing row gives its index twice. Of five rows,
  // differences at 1 and 3 give {1, 3}; with none, first reaches 5 and last stays 4.
  std::int32_t last = count - 1;
  while (last > first && ShowAlike(before, after, last)) --last;
  return {first, last};
}

}  // namespace sw2
