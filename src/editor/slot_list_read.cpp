/*
 * Reads the savegame piece by piece into list rows, picking out on the way the one slot to show.
 * The same read can run ahead on another thread with a store of its own. Its result is handed over
 * only if path, asked slot and file stamp still match; otherwise the caller reads again.
 */
#include "editor/slot_list_read.h"

#include <span>
#include <utility>

#include "platform/file_stamp.h"
#include "savegame/slot_record.h"

namespace sw2 {

ListedSlots ReadSlotList(SavegameStore& store, std::int32_t asked) {
  ListedSlots listed;
  std::optional<Slot> last;
  // Room for the rows made once, from the size, not moved as a long savegame's rows come in.
  listed.rows.Reserve(SlotCount(StampOf(store.fields().GetSavegamePath()).size));
  store.ReadInPieces([&](std::size_t offset, std::span<const std::uint8_t> piece) {
    if (offset == 0) {  // the file is read anew
      listed.rows.Clear();
      listed.shown.reset();
      last.reset();
    }
    const std::int32_t firstNumber = static_cast<std::int32_t>(offset / SlotRecordSize) + 1;
    listed.rows.Append(piece);
    // Slots this piece completed: with 5 rows held after a piece starting at slot 4, 5 - 4 + 1 =
    // 2.
    const std::int32_t whole = listed.rows.Count() - firstNumber + 1;
    const auto record = [&](std::int32_t number) {
      return Slot(piece.subspan(static_cast<std::size_t>(number - firstNumber) * SlotRecordSize, SlotRecordSize));
    };
    if (asked >= firstNumber && asked < firstNumber + whole) listed.shown = record(asked);
    if (whole > 0) last = record(listed.rows.Count());
  });
  // An asked number outside the file falls back to the last slot; without any whole record,
  // `shown` stays empty.
  if (!listed.shown) listed.shown = std::move(last);
  return listed;
}

SlotListReadAhead::SlotListReadAhead(std::string gamePath, std::int32_t asked)
    : fields_(std::move(gamePath), {}), asked_(asked) {
  read_ = std::async(std::launch::async, [this] { return ReadSlotList(store_, asked_); });
}

// The running read uses this object's members, so they must outlive it.
SlotListReadAhead::~SlotListReadAhead() {
  if (read_.valid()) Wait();
}

std::optional<ListedSlots> SlotListReadAhead::Take(SavegameStore& store, std::int32_t asked) {
  std::optional<ListedSlots> listed;
  try {
    // get() empties the future, so a result can be taken once.
    listed = read_.get();
  } catch (...) {
    return std::nullopt;  // read again by the caller, which shows why it fails
  }
  const std::string path = store.fields().GetSavegamePath();
  const std::optional<SavegameStore::SeenState>& seen = store_.Seen();
  if (asked != asked_ || path != fields_.GetSavegamePath() || !seen || StampOf(path) != seen->stamp)
    return std::nullopt;
  store.TakeSeenFrom(store_);
  return listed;
}

}  // namespace sw2
