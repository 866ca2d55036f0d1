/*
 * Edits one record inside the store's whole-file change, so the comparison, the edit and the
 * replacement all work on the same bytes.
 */
#include "savegame/slot_change.h"

namespace sw2 {

Slot ChangeSlot(SavegameStore& store, std::int32_t slotNumber, const std::optional<Slot>& expected,
                const std::function<Slot(Slot)>& edit, const std::function<void()>& beforeWrite) {
  // Filled by the lambda, since Change hands nothing back; a throw there skips the return.
  Slot written;
  store.Change(
      [&](SavegameBytes current) {
        const Slot record = SlotAt(current, slotNumber);
        if (expected && record != *expected) throw OutsideChangeError(SlotCountOf(current));
        written = edit(record);
        return WithSlot(std::move(current), slotNumber, written);
      },
      beforeWrite);
  return written;
}

std::optional<std::string> MissingGameMarkWarning(const Slot& record) {
  if (record.HasGameMark()) return std::nullopt;
  return "The game will not load this slot: its first four bytes are not the game's mark.";
}

}  // namespace sw2
