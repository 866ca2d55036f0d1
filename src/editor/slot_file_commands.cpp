// The slot file commands: the player rename, export to and import from exchange files, delete,
// backup; the race progress of a slot; restoring an earlier copy of the savegame.
#include "catalogue/catalogue.h"
#include "editor/display_text.h"
#include "editor/race_progress_form.h"
#include "editor/restore_form.h"
#include "editor/slot_editor.h"
#include "platform/errors.h"
#include "platform/file_stamp.h"
#include "platform/path_text.h"
#include "savegame/earlier_copies.h"
#include "savegame/slot_change.h"
#include "savegame/slot_edits.h"
#include "savegame/slot_files.h"
#include "savegame/slot_record.h"

namespace sw2 {
namespace {

constexpr const char16_t* kSlotFileFilter = u"Slotwright 2 files (*.sw2)|*.sw2";
constexpr const char16_t* kExportTitle = u"Save slot as...";
constexpr const char16_t* kImportTitle = u"Import slot";

// The extension of `path`'s file name: the part from its last "." on, letter case folded.
std::string ExtensionOf(const std::string& path) {
  const std::string name = path.substr(FolderOf(path).size());
  const std::size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return extension;
}

}  // namespace

void SlotEditor::RenamePlayer() {
  Guarded([this] {
    if (!HasGameFolder() || !SlotSelected()) return;
    // A rename ends by loading the slot anew: edits of the slot shown are settled before anything else.
    if (!form_.SettleUnpatchedChanges()) return;
    const std::int32_t slot = view_.SelectedSlotRow() + 1;
    form_.SetCurrentSlot(slot);
    // The box opens with the name the slot has; after a refusal, with what the player typed.
    std::u16string typed = PlayerNameText(store_.ReadSlot(slot));
    std::u16string name;
    for (;;) {
      const auto answer = dialogs_.InputBox(u"Enter new name for player (11ch max)", u"Player Name:", typed);
      if (!answer) return;
      typed = *answer;
      // Blanks and control characters (codes 32 and below) are dropped at both ends.
      name = TrimPlayerName(typed);
      // Too long, empty, or a letter the game's code page lacks: nothing is written.
      const auto refusal = StorablePlayerNameRefusal(name);
      if (!refusal) break;
      dialogs_.ShowMessage(applicationTitle_, FromUtf8(*refusal));
    }
    form_.ChangeSlot(slot, store_.ReadSlot(slot), [&](Slot record) {
      StorePlayerName(record, name);
      return record;
    });
    ListSlots(slot);
    SetStatus(u"Slot " + DecimalText(slot) + u" renamed to " + name);
  });
}

bool SlotEditor::SlotSelected() {
  if (view_.SelectedSlotRow() >= 0) return true;
  dialogs_.ShowMessage(applicationTitle_, u"Select a slot first.");
  return false;
}

bool SlotEditor::ImportFrom(const std::string& file) {
  const Slot record = ReadExchangeFile(file);
  if (const auto warning = MissingGameMarkWarning(record);
      warning && !dialogs_.Ask(applicationTitle_, FromUtf8(*warning) + u" Import it anyway?", DefaultAnswer::kNo)) {
    return false;
  }
  // The record goes after the slots listed (the store refuses a savegame changed since).
  const std::int32_t imported = listedSlots_ + 1;
  // The copy is kept only once every check has passed: a refused import changes nothing.
  sw2::ImportSlot(store_, record, [this] { BeforeChange(); });
  ListSlots(imported);
  SetStatus(u"Slot " + DecimalText(imported) + u" imported");
  return true;
}

void SlotEditor::ExportSlot() {
  Guarded([this] {
    if (!HasGameFolder() || !SlotSelected()) return;
    // The file holds the slot as stored: edits on screen are patched into it or dropped first.
    if (!form_.SettleUnpatchedChanges()) return;
    if (form_.HasUnpatchedChanges()) {
      // Discarded: the boxes show the slot as stored again.
      const std::int32_t current = form_.CurrentSlot();
      form_.Forget();
      form_.ShowLoaded(current, store_.ReadSlot(current));
    }
    const int selected = view_.SelectedSlotRow();
    const FileDialogSettings settings{kExportTitle, kSlotFileFilter, setup_.ExchangeFolder(),
                                      u"Slot-" + DecimalText(selected + 1) + u".sw2"};
    std::optional<std::string> chosen = dialogs_.SaveFile(settings);
    if (!chosen) return;
    if (ExtensionOf(*chosen) != ".sw2") *chosen += ".sw2";
    sw2::ExportSlot(store_, selected, *chosen);
    SetStatus(u"Slot " + DecimalText(selected + 1) + u" exported to " + PathForDisplay(*chosen));
  });
}

void SlotEditor::ImportSlot() {
  Guarded([this] {
    if (!HasGameFolder()) return;
    // The list is rebuilt afterwards, which loads a slot anew. (A delete needs no such question:
    // it removes the very slot being edited.)
    if (!form_.SettleUnpatchedChanges()) return;
    // An existing file is chosen: the open dialog, not the save dialog that export uses.
    const FileDialogSettings settings{kImportTitle, kSlotFileFilter, setup_.ExchangeFolder(), u"*.sw2"};
    const auto chosen = dialogs_.OpenFile(settings);
    // An import lists the slots itself, with the new slot selected; otherwise the list is read
    // again and the slot shown stays selected.
    if (!chosen || !ImportFrom(*chosen)) ListSlots(form_.CurrentSlot());
  });
}

void SlotEditor::DeleteSlot() {
  Guarded([this] {
    if (!HasGameFolder()) return;
    const int count = listedSlots_;
    const int selected = view_.SelectedSlotRow();
    // With nothing selected there is nothing to delete, and the savegame stays as it is.
    if (selected < 0 || selected >= count) return;
    const std::int32_t slotNumber = selected + 1;
    const Slot slot = store_.ReadSlot(slotNumber);
    if (!dialogs_.Ask(applicationTitle_, DeleteSlotQuestion(slotNumber, PlayerNameText(slot)), DefaultAnswer::kYes))
      return;
    const std::string savegame = fields_.GetSavegamePath();
    // A copy of its own just before the write, so that restoring it undoes this delete alone,
    // whatever else was changed in this run.
    sw2::DeleteSlot(
        store_, count, selected, [this](const std::string& status) { SetStatus(FromUtf8(status)); },
        [&] { autoBackup_->KeepCopyNow(savegame); });
    // The rebuilt savegame is listed anew, also when the only slot was deleted, with the slot
    // that took the deleted one's place selected (the new last one when the last went).
    ListSlots(slotNumber);
    SetStatus(u"Slot " + DecimalText(slotNumber) + u" deleted");
  });
}

void SlotEditor::BackupSavegame() {
  Guarded([this] {
    if (!HasGameFolder()) return;
    const std::string backup = sw2::BackupSavegame(fields_, services_.clock());
    dialogs_.ShowInformation(u"Information", u"The savegame has been backuped to \r\n" + PathForDisplay(backup));
  });
}

void SlotEditor::RaceProgress() {
  Guarded([this] {
    if (!HasGameFolder() || !SlotSelected()) return;
    const std::int32_t slotNumber = view_.SelectedSlotRow() + 1;
    const Slot slot = store_.ReadSlot(slotNumber);

    // "Before the current race": the race the race box shows for the loaded slot, which the
    // player may have changed without patching yet; the stored one for any other slot.
    std::int32_t currentRace = slot.FirstByte(sw2::CurrentRace);
    if (slotNumber == form_.CurrentSlot() && view_.SelectedRaceItem() >= 0) currentRace = view_.SelectedRaceItem();

    RaceProgressForm form(slot, slotNumber, LoadCatalogue("Races"), currentRace);
    if (!dialogs_.ShowRaceProgress(form)) return;
    const Slot edited = form.Result();
    if (edited == slot) return;  // nothing to write
    // Only the race table and the completed flag change: the other boxes keep what they show.
    form_.ChangeSlot(slotNumber, slot, [&](const Slot&) { return edited; });
    SetStatus(u"Race progress of slot " + DecimalText(slotNumber) + u" written");
  });
}

void SlotEditor::RestoreEarlierCopy() {
  Guarded([this] {
    if (!HasGameFolder()) return;
    // The restore ends by loading slot 1 anew, as a refresh does.
    if (!form_.SettleUnpatchedChanges()) return;
    const std::string savegame = fields_.GetSavegamePath();
    // A store of its own: the restore is refused when the savegame changed after the dialog read
    // it, and the editor's own store keeps what it saw when it listed the slots.
    SavegameStore listed(fields_);
    SavegameBytes now;
    if (StampOf(savegame).exists) now = listed.ReadAll();  // a lost savegame can be restored too

    RestoreForm form(ListEarlierCopies(savegame), std::move(now), PathForDisplay(savegame));
    if (!dialogs_.ShowRestore(form)) return;
    const int row = form.SelectedRow();
    if (row < 0 || !form.RestoreEnabled()) return;
    const EarlierCopy& chosen = form.Copies()[static_cast<std::size_t>(row)];
    const std::int32_t shown = form_.CurrentSlot();
    sw2::RestoreEarlierCopy(listed, chosen, [&] { autoBackup_->KeepCopyNow(savegame, chosen.path); });
    ListSlots(shown);
    SetStatus(u"Restored " + PathForDisplay(chosen.fileName));
  });
}

}  // namespace sw2
