/*
 * Turns a savegame's bytes into the slot list's texts and marks, and finds the span of rows that
 * differ between two savegames. A SlotRows keeps the bytes and counts their records once; each row
 * is decoded from them on request. The comparison works on raw bytes, so it builds no texts.
 */
#include "editor/slot_rows.h"

#include <cstring>

#include "savegame/slot.h"
#include "savegame/slot_edits.h"
#include "savegame/slot_record.h"
#include "util/utils.h"

namespace sw2 {
namespace {

// Whether record `row` of `a` and of `b` show alike: the mark, the name, the date and the time.
bool ShowAlike(const SavegameBytes& a, const SavegameBytes& b, std::int32_t row) {
  // Nothing is checked here: the caller keeps `row` below both counts.
  const std::size_t record = static_cast<std::size_t>(row) * SlotRecordSize;
  const auto same = [&](std::int32_t offset, std::int32_t length) {
    return std::memcmp(a.data() + record + offset, b.data() + record + offset, static_cast<std::size_t>(length)) == 0;
  };
  return same(GameMark, 4) && same(PlayerName, PlayerNameLength) && same(SavedDate, SavedDateLength) &&
         same(SavedTime, SavedTimeLength);
}

std::u16string Decimal(std::int32_t number) { return FromUtf8(std::to_string(number)); }

}  // namespace

// The count reads the member, since the parameter is already moved from; savegame_ must stay
// declared before count_.
SlotRows::SlotRows(SavegameBytes savegame) : savegame_(std::move(savegame)), count_(SlotCountOf(savegame_)) {}

bool SlotRows::Skipped(std::int32_t index) const { return !SlotAt(savegame_, index + 1).HasGameMark(); }

SlotRow SlotRows::Row(std::int32_t index) const {
  const std::int32_t number = index + 1;
  const Slot slot = SlotAt(savegame_, number);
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
  while (first < count && ShowAlike(before.Savegame(), after.Savegame(), first)) ++first;
  // With five rows of which only row 3 differs, first stops at 3 and last steps from 4 to 3; with
  // none differing, first is 5 and last stays 4.
  std::int32_t last = count - 1;
  while (last > first && ShowAlike(before.Savegame(), after.Savegame(), last)) --last;
  return {first, last};
}

}  // namespace sw2
