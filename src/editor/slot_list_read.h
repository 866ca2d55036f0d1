#pragma once
// Reading the slot list: the few bytes each row shows of every record, and the slot loaded
// with the list, from one read of the savegame in pieces (a long career's file is never held
// whole). And the first such read made ahead, on another thread, while the window builds its
// widgets: at start-up the toolkit and the read then take their time side by side.
#include <cstdint>
#include <future>
#include <optional>
#include <string>

#include "editor/slot_rows.h"
#include "savegame/field_access.h"
#include "savegame/savegame_store.h"
#include "savegame/slot.h"

namespace sw2 {

struct ListedSlots {
  SlotRows rows;
  // The record of the slot asked for, or the last one when there are fewer; none without slots.
  std::optional<Slot> shown;
};

// The rows of `store`'s savegame and the record of slot `asked` (1 or more), read with
// SavegameStore::ReadInPieces, with its errors; the store has seen the file as read.
ListedSlots ReadSlotList(SavegameStore& store, std::int32_t asked);

class SlotListReadAhead {
 public:
  // Starts ReadSlotList of the savegame in game folder `gamePath` on another thread.
  SlotListReadAhead(std::string gamePath, std::int32_t asked);
  // Waits for the read.
  ~SlotListReadAhead();
  SlotListReadAhead(const SlotListReadAhead&) = delete;
  SlotListReadAhead& operator=(const SlotListReadAhead&) = delete;

  // Waits until the read has ended; only before Take.
  void Wait() const { read_.wait(); }
  // Waits for the read and gives what it read when that still is `store`'s savegame, unchanged
  // since (its identity, size and modification time), read for slot `asked`: `store` has then
  // seen it as read. Nothing otherwise (the read failed, or the file or the slot asked for is
  // another by now), and the caller reads as if none had been made ahead: it meets any error
  // itself, with its own texts.
  std::optional<ListedSlots> Take(SavegameStore& store, std::int32_t asked);

 private:
  SavegameFields fields_;
  SavegameStore store_{fields_};
  std::int32_t asked_;
  std::future<ListedSlots> read_;  // last: waited for before the store it reads with goes
};

}  // namespace sw2
