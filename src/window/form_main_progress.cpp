// "Race progress...": the races a slot has finished and whether it completed the game.
#include "catalogue/catalogue.h"
#include "savegame/slot_record.h"
#include "window/completing_combo_box.h"
#include "window/dialogs.h"
#include "window/form_main.h"
#include "window/slot_list.h"
#include "window/race_progress_dialog.h"

namespace sw2 {

void TFormMain::ActionRaceProgressExecute() {
  if (!HasGameFolder() || !SlotSelected()) return;
  const std::int32_t slotNumber = SlotListBox->selectedIndex() + 1;
  const Slot slot = store_.ReadSlot(slotNumber);

  // "Before the current race": the race the race box shows for the loaded slot, which the
  // player may have changed without patching yet; the stored one for any other slot.
  std::int32_t currentRace = slot.FirstByte(sw2::CurrentRace);
  if (slotNumber == CurrentSlot && RacesComboBox->currentIndex() >= 0) currentRace = RacesComboBox->currentIndex();
  const std::vector<std::u16string> races = LoadCatalogue("Races");

  RaceProgressDialog dialog(slot, slotNumber, races, currentRace, this);
  services_.dialogs->ShowModal(dialog);
  if (dialog.result() != QDialog::Accepted) return;
  const Slot edited = dialog.Result();
  if (edited == slot) return;  // nothing to write
  // Only the race table and the completed flag change: the other boxes keep what they show.
  ChangeSlot(slotNumber, slot, [&](const Slot&) { return edited; });
}

}  // namespace sw2
