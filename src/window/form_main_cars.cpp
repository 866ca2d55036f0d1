// The bought-car list commands, which change the list on screen only, and the player
// rename, which writes the new name into the savegame at once.
#include <algorithm>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/errors.h"
#include "savegame/slot_edits.h"
#include "savegame/slot_record.h"
#include "window/completing_combo_box.h"
#include "window/dialogs.h"
#include "window/form_main.h"
#include "window/popup_list_box.h"
#include "window/slot_list.h"

namespace sw2 {

void TFormMain::UpdateBoughtCarsCount() {
  BoughtCarsCountLabel->setText(QString::number(ListBoxBoughtCars->count()));
  BoughtCarsCountLabel->adjustSize();
}

void TFormMain::ActionCarsAddCurrentToOwnedExecute() {
  // Whatever the car box shows is added, a typed or empty text included.
  ListBoxBoughtCars->addItem(CarComboBox->currentText());
  UpdateBoughtCarsCount();
}

void TFormMain::ActionGiveAllCarsExecute() {
  ListBoxBoughtCars->clear();
  for (int i = 0; i < CarComboBox->count(); ++i) ListBoxBoughtCars->addItem(CarComboBox->itemText(i));
  UpdateBoughtCarsCount();
}

void TFormMain::ActionResetToEagleOnlyExecute() {
  ListBoxBoughtCars->clear();
  ListBoxBoughtCars->addItem(CarComboBox->itemText(0));
  UpdateBoughtCarsCount();
}

void TFormMain::ActionRemoveCurrentCarExecute() {
  const int selected = ListBoxBoughtCars->selectedIndex();
  if (selected >= 0) {
    delete ListBoxBoughtCars->takeItem(selected);
    ListBoxBoughtCars->setCurrentRow(-1);
    ListBoxBoughtCars->clearSelection();
  }
  UpdateBoughtCarsCount();
}

void TFormMain::ActionSortCarsExecute() {
  // The entries themselves move, so each keeps the car number it was loaded with.
  std::vector<QListWidgetItem*> entries;
  while (ListBoxBoughtCars->count() > 0) entries.push_back(ListBoxBoughtCars->takeItem(0));
  std::stable_sort(entries.begin(), entries.end(), [](const QListWidgetItem* a, const QListWidgetItem* b) {
    return QString::compare(a->text(), b->text(), Qt::CaseInsensitive) < 0;
  });
  for (QListWidgetItem* entry : entries) ListBoxBoughtCars->addItem(entry);
}

void TFormMain::ListBoxBoughtCarsClick() {
  const int selected = ListBoxBoughtCars->selectedIndex();
  if (selected < 0 || selected >= ListBoxBoughtCars->count()) throw ListIndexError(selected);
  const QString entry = ListBoxBoughtCars->item(selected)->text();
  const std::int32_t number = CatalogueKeyNumber(entry.toStdU16String());
  CarComboBox->setItemIndexQuietly(number);
  CarComboBoxChange();
  ListBoxBoughtCars->setFocus();
}

void TFormMain::ActionRenamePlayerExecute() {
  if (!HasGameFolder() || !SlotSelected()) return;
  // A rename ends by loading slot 1: edits of the slot shown are settled before anything else.
  if (!SettleUnpatchedChanges()) return;
  CurrentSlot = SlotListBox->selectedIndex() + 1;
  const auto answer = services_.dialogs->InputBox(QStringLiteral("Enter new name for player (11ch max)"),
                                                  QStringLiteral("Player Name:"), QString());
  if (!answer) return;

  // Blanks and control characters (codes 32 and below) are dropped at both ends.
  const std::u16string name = TrimPlayerName(answer->toStdU16String());
  if (const auto refusal = PlayerNameRefusal(name)) {
    services_.dialogs->ShowMessage(applicationTitle_, QString::fromStdString(*refusal));
    return;
  }
  const std::int32_t slot = CurrentSlot;
  ChangeSlot(slot, store_.ReadSlot(slot), [&](Slot record) {
    // One byte per character: a code above 255 keeps its low 8 bits.
    record.SetPlayerName(name);
    return record;
  });
  RefreshSlots();
}

}  // namespace sw2
