#pragma once
// The rows of the slot list, made from the savegame's bytes when a row is asked for: a game
// saved a thousand times lists at once, without a thousand rows built up front, and without
// holding the whole savegame.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "savegame/savegame_store.h"
#include "savegame/slot.h"
#include "savegame/slot_record.h"

namespace sw2 {

// What one row of the slot list shows.
struct SlotRow {
  std::u16string text;     // "Slot n > name"
  std::u16string tooltip;  // when it was saved, and what the marks mean
  bool newest = false;     // the last record, the one the game's "load the most recent game" takes: bold
  bool skipped = false;    // without the game's mark, so the game skips it: greyed
};

class SlotRows {
 public:
  SlotRows() = default;
  // The rows of every whole record of `savegame`.
  explicit SlotRows(const SavegameBytes& savegame);

  // Adds the rows of the whole records in `records`, which follow the records added so far
  // (the pieces of SavegameStore::ReadInPieces); trailing bytes shorter than a record are none.
  void Append(std::span<const std::uint8_t> records);
  // Room for `rows` rows in all, so that a long savegame's rows are not moved as they are added.
  void Reserve(std::int64_t rows);
  // No rows, keeping the room.
  void Clear();

  // One row per whole record.
  std::int32_t Count() const { return count_; }
  // Row `index` (0-based); the index must be below Count().
  SlotRow Row(std::int32_t index) const;
  // The two marks of row `index` alone, without its texts.
  bool Newest(std::int32_t index) const { return index + 1 == count_; }
  bool Skipped(std::int32_t index) const;

  // What a row shows of its record, one after the other: the mark, the name, the date and the
  // time (33 of its 808 bytes).
  static constexpr std::size_t kShownBytes = 4 + PlayerNameLength + SavedDateLength + SavedTimeLength;
  // The shown bytes of row `index`.
  std::span<const std::uint8_t> Shown(std::int32_t index) const;

 private:
  // A record with only its shown bytes (the rest zero).
  Slot ShownSlot(std::int32_t index) const;

  std::vector<std::uint8_t> shown_;  // kShownBytes per row
  std::int32_t count_ = 0;
};

// The first and last row index that show differently in `before` and `after` (which hold equally
// many rows): the mark, the name, the date or the time differs. first > last when none does.
std::pair<std::int32_t, std::int32_t> RowsShowingDifferently(const SlotRows& before, const SlotRows& after);

}  // namespace sw2
