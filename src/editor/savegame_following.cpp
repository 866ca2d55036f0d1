// Following the game as it saves: the game appends a record to its savegame after every race,
// while the editor is open beside it. The folder of the savegame is watched; what changed is
// told apart by the store (an append after every byte seen, or anything else).
#include "editor/display_text.h"
#include "editor/slot_editor.h"
#include "editor/slot_rows.h"
#include "savegame/slot_edits.h"

namespace sw2 {

void SlotEditor::WatchSavegameFolder() {
  const std::string path = HasGameFolder() ? fields_.GetSavegamePath() : std::string();
  if (path == watchedPath_ && (watch_ || path.empty())) return;
  watch_.reset();
  watchedPath_ = path;
  if (!path.empty()) {
    try {
      watch_ = std::make_unique<FileWatch>(path);
    } catch (const IoError&) {
      // A folder that cannot be watched (the system's limit of watches reached) only means the
      // list does not follow by itself; Refresh all still shows the file as it is.
    }
  }
  view_.WatchSavegame(watch_ ? watch_->WaitHandle() : -1);
}

void SlotEditor::SavegameMayHaveChanged() {
  // Every notification is taken, also while a handler runs: a watch left readable would be
  // reported again and again by the event loop.
  if (!watch_ || !watch_->TakeNotifications()) return;
  if (running_ > 0) {
    changePending_ = true;
    return;
  }
  Guarded([this] { FollowChange(); });
}

void SlotEditor::FollowChange() {
  if (!HasGameFolder()) return;
  SavegameStore::Look look = store_.LookAgain();
  if (look.standing == SavegameStore::Standing::kNone) return;  // our own write, or nothing new
  const std::int32_t current = form_.CurrentSlot();
  if (look.standing == SavegameStore::Standing::kOther) {
    if (form_.HasUnpatchedChanges()) {
      SetStatus(u"The savegame was changed by another program; your edits stay on screen (Refresh all shows the "
                u"file as it is)");
      return;
    }
    ListSlots(current);
    SetStatus(u"The savegame was changed by another program and is shown anew");
    return;
  }
  // The game saved: its records join the list; the slot on screen and its edits stay.
  const std::int32_t count = SlotCountOf(look.bytes);
  if (count == 0) return;  // only a part of a record so far
  const Slot newest = SlotAt(look.bytes, count);
  if (!form_.IsLoaded()) {
    ListSlots(1);  // nothing was listed before: the first save is loaded as a refresh would
  } else {
    listedSlots_ = count;
    view_.ShowSlotRows(SlotRows(look.bytes));
    view_.SelectSlotRow(current - 1);  // a slot is loaded, so the slot commands serve already
  }
  SetStatus(u"The game saved: slot " + DecimalText(count) + u" > " + PlayerNameText(newest) + u" is the newest save");
}

}  // namespace sw2
