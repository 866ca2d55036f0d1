// The slot list and the slot editor: listing the slots, loading one into the controls and
// patching the controls back into it.
#include <QLineEdit>
#include <QListWidgetItem>
#include <optional>
#include <stdexcept>

#include "catalogue/catalogue.h"
#include "platform/errors.h"
#include "savegame/slot_edits.h"
#include "savegame/slot_record.h"
#include "util/integer_conversion.h"
#include "window/completing_combo_box.h"
#include "window/dialogs.h"
#include "window/form_main.h"
#include "window/native_path.h"
#include "window/popup_list_box.h"
#include "window/slot_list.h"
#include "window/upgrade_spin_edit.h"

namespace sw2 {
namespace {

std::int32_t Convert(const QString& text) { return StrToInt(text.toStdU16String()); }

std::int32_t KeyNumber(const QString& text) { return CatalogueKeyNumber(text.toStdU16String()); }

// A field lays its text out anew on every setText, even one that reads the same.
void SetTextIfChanged(QLineEdit* field, const QString& text) {
  if (field->text() != text) field->setText(text);
}

}  // namespace

QString TFormMain::GetSavegamePath() { return PathText(fields_.GetSavegamePath()); }

// ---- the slot list ----

bool TFormMain::RefreshSlots() {
  loadedSlot_.reset();
  // Without a game folder the path would lead to wherever the editor was started.
  if (!HasGameFolder()) {
    SlotListBox->clear();
    return false;
  }
  SavegameBytes savegame;
  try {
    if (store_.CreateIfMissing()) {
      SetStatus(QStringLiteral("No savegame found"));
      ExportMenu->setEnabled(false);
      DeleteMenu->setEnabled(false);
    }
    savegame = store_.ReadAll();
  } catch (...) {
    SlotListBox->clear();  // no rows of a savegame that could not be read
    throw;
  }
  const std::int32_t count = SlotCountOf(savegame);
  // Slot 1 is loaded from the same read as the list, not from a second one.
  const std::optional<Slot> first = count >= 1 ? std::optional(SlotAt(savegame, 1)) : std::nullopt;
  SlotListBox->showSlots(std::move(savegame));
  if (first) {
    // A refresh that found no savegame greyed these out; they serve again as soon as there
    // are slots to export or delete.
    ExportMenu->setEnabled(true);
    DeleteMenu->setEnabled(true);
    CurrentSlot = 1;
    SlotListBox->setCurrentRow(0);
    ShowLoadedSlot(*first);
    SetStatus(QStringLiteral("Ready..."));
  }
  return count >= 1;
}

void TFormMain::SlotListBoxClick() {
  const std::int32_t picked = SlotListBox->selectedIndex() + 1;
  if (loadedSlot_ && HasUnpatchedChanges()) {
    // Loading the slot being edited anew would drop its edits; picking it again keeps them.
    if (picked == CurrentSlot) return;
    bool goOn = false;
    try {
      goOn = SettleUnpatchedChanges();
    } catch (...) {
      SlotListBox->setCurrentRow(CurrentSlot - 1);  // the patch failed: stay with the edits
      throw;
    }
    if (!goOn) {
      SlotListBox->setCurrentRow(CurrentSlot - 1);
      return;
    }
  }
  CurrentSlot = picked;
  LoadSlot(CurrentSlot);
}

// ---- loading a slot ----

void TFormMain::LoadSlot(std::int32_t aSlotIndex) {
  loadedSlot_.reset();  // a slot that cannot be read leaves none loaded
  ShowLoadedSlot(store_.ReadSlot(aSlotIndex));
}

void TFormMain::ShowLoadedSlot(const Slot& slot) {
  loadedSlot_.reset();
  shownControls_.reset();
  // Fields the editor shows by their first byte: a stored 308 shows as car 52.
  SetTextIfChanged(MoneyComboBox->lineEdit(), QString::number(slot.Money()));
  CarComboBox->setItemIndexQuietly(slot.FirstByte(CurrentCar));
  RacesComboBox->setItemIndexQuietly(slot.FirstByte(sw2::CurrentRace));
  ArmorEdit->setValue(slot.FirstByte(Armor));
  ArmorMaxEdit->setValue(slot.FirstByte(ArmorMax));
  PowerEdit->setValue(slot.FirstByte(Power));
  PowerMaxEdit->setValue(slot.FirstByte(PowerMax));
  OffenseEdit->setValue(slot.FirstByte(Offense));
  OffenseMaxEdit->setValue(slot.FirstByte(OffenseMax));
  const QString date = QString::fromStdU16String(slot.SavedDate());
  const QString time = QString::fromStdU16String(slot.SavedTime());
  BoughtCarsCountLabel->setText(QString::number(slot.BoughtCarCount()));
  BoughtCarsCountLabel->adjustSize();
  MissionEnabledCheckBox->setChecked(slot.MissionEnabled());
  LoadSlot_ListBoughtCars(slot);
  DifficultyComboBox->setItemIndexQuietly(slot.Difficulty());
  loadedSlot_ = slot;

  SetTextIfChanged(EditDateTimeGameSaved, date + QLatin1Char(' ') + time);
  const auto pair = [](const UpgradeSpinEdit* value, const UpgradeSpinEdit* max) {
    return QStringLiteral("%1 / %2").arg(value->value()).arg(max->value());
  };
  const QString memo = QStringList{QStringLiteral("Date    : ") + date,
                                   QStringLiteral("Time    : ") + time,
                                   QStringLiteral("Car     : ") + CarComboBox->currentText(),
                                   QStringLiteral("Race    : ") + RacesComboBox->currentText(),
                                   QStringLiteral("Money   : ") + MoneyComboBox->currentText(),
                                   QStringLiteral("Armor   : ") + pair(ArmorEdit, ArmorMaxEdit),
                                   QStringLiteral("Power   : ") + pair(PowerEdit, PowerMaxEdit),
                                   QStringLiteral("Offense : ") + pair(OffenseEdit, OffenseMaxEdit)}
                           .join(QLatin1Char('\n'));
  // One text, laid out once, and not again when it reads the same (a refresh of an unchanged slot).
  if (DebugMemo->toPlainText() != memo) DebugMemo->setPlainText(memo);

  // Setting positions from code raised no change event, so follow up here.
  CheckSelectedRace();
  CheckSelectedCar();
  // Taken after the follow-ups: a mission race ticks "Mission enabled", and that is no edit.
  shownControls_ = ReadControlsQuietly();
}

void TFormMain::LoadSlot_ListBoughtCars(const Slot& slot) {
  ListBoxBoughtCars->clear();
  const std::vector<std::u16string> cars = CarItems();
  for (const std::int32_t number : slot.ListedBoughtCars()) {
    auto* entry = new QListWidgetItem(QString::fromStdU16String(sw2::GetCarLabel(cars, number)));
    entry->setData(LoadedCarNumberRole, number);
    ListBoxBoughtCars->addItem(entry);
  }
}

// ---- patching ----

TFormMain::ControlValues TFormMain::ReadControls() {
  ControlValues values;
  // An empty difficulty, car or race box means "not chosen" (a stored value outside the box's
  // list leaves it empty): that field keeps the slot's stored value, all four bytes of it.
  if (const QString text = DifficultyComboBox->currentText(); !text.isEmpty()) {
    values.difficulty = ConvertedFrom([&] { return Convert(text.left(1)); }, FocusWithTextSelected(DifficultyComboBox));
  }
  values.money =
      ConvertedFrom([&] { return Convert(MoneyComboBox->currentText()); }, FocusWithTextSelected(MoneyComboBox));
  if (!CarComboBox->currentText().isEmpty()) {
    values.car = ConvertedFrom([&] { return KeyNumber(CarComboBox->currentText()); }, FocusWithTextSelected(CarComboBox));
  }
  for (int row = 0; row < ListBoxBoughtCars->count(); ++row) {
    const QListWidgetItem* entry = ListBoxBoughtCars->item(row);
    const QVariant loaded = entry->data(LoadedCarNumberRole);
    values.boughtCars.push_back(loaded.isValid() ? loaded.toInt()
                                                 : ConvertedFrom([&] { return KeyNumber(entry->text()); },
                                                                 [this, row] {
                                                                   ListBoxBoughtCars->setFocus(Qt::OtherFocusReason);
                                                                   ListBoxBoughtCars->setCurrentRow(row);
                                                                 }));
  }
  if (const QString text = RacesComboBox->currentText(); !text.isEmpty()) {
    values.race = ConvertedFrom([&] { return KeyNumber(text) - 1; }, FocusWithTextSelected(RacesComboBox));
  }
  values.mission = MissionEnabledCheckBox->isChecked();
  const UpgradeSpinEdit* edits[] = {ArmorEdit, PowerEdit, OffenseEdit, ArmorMaxEdit, PowerMaxEdit, OffenseMaxEdit};
  for (int i = 0; i < 6; ++i) values.levels[i] = edits[i]->value();
  return values;
}

std::optional<TFormMain::ControlValues> TFormMain::ReadControlsQuietly() {
  try {
    return ReadControls();
  } catch (const ConversionError&) {
    afterErrorBox_ = nullptr;  // no error box follows, so nothing to point at
    return std::nullopt;
  }
}

Slot TFormMain::WithControls(Slot slot, const ControlValues& values) {
  if (values.difficulty) slot.SetDifficulty(*values.difficulty);
  slot.SetMoney(values.money);
  if (values.car) slot.SetCurrentCar(*values.car);
  slot.SetBoughtCars(values.boughtCars);
  if (values.race) slot.SetCurrentRace(*values.race);
  slot.SetMissionEnabled(values.mission);
  for (int i = 0; i < 6; ++i) slot.SetLevel(kAllLevels[i], values.levels[i]);
  return slot;
}

void TFormMain::ChangeSlot(std::int32_t slotNumber, const Slot& expected, const std::function<Slot(Slot)>& edit) {
  Slot written;
  store_.Change(
      [&](SavegameBytes current) {
        // Another program may have rewritten this record in place, leaving size and time alike.
        const Slot record = SlotAt(current, slotNumber);
        if (record != expected) throw OutsideChangeError(SlotCountOf(current));
        written = edit(record);
        return WithSlot(std::move(current), slotNumber, written);
      },
      [this] { BeforeChange(); });
  if (loadedSlot_ && slotNumber == CurrentSlot) loadedSlot_ = written;
}

void TFormMain::PatchBtnClick() { PatchCurrentSlot(); }

bool TFormMain::PatchCurrentSlot() {
  if (!HasGameFolder()) return false;
  // Every value is converted before anything is written: a text that is no number stops the
  // patch with nothing written.
  const ControlValues values = ReadControls();
  if (const auto refusal = BoughtCarsRefusal(values.boughtCars.size())) {
    services_.dialogs->ShowMessage(applicationTitle_, QString::fromStdString(*refusal));
    return false;
  }
  // Slot 0 (nothing loaded) or a slot that is gone fails here with the file's own texts.
  const Slot expected = loadedSlot_ ? *loadedSlot_ : store_.ReadSlot(CurrentSlot);
  ChangeSlot(CurrentSlot, expected, [&](Slot record) { return WithControls(record, values); });

  CheckSelectedCar();
  CheckSelectedRace();
  if (loadedSlot_) shownControls_ = ReadControlsQuietly();
  return true;
}

// ---- edits that were not patched ----

bool TFormMain::HasUnpatchedChanges() {
  if (!loadedSlot_) return false;
  const std::optional<ControlValues> now = ReadControlsQuietly();
  if (!now) return true;
  try {
    const Slot wouldPatch = WithControls(*loadedSlot_, *now);
    return wouldPatch != (shownControls_ ? WithControls(*loadedSlot_, *shownControls_) : *loadedSlot_);
  } catch (const std::length_error&) {
    return true;  // more bought cars than a slot holds: the list was edited
  }
}

bool TFormMain::SettleUnpatchedChanges() {
  if (!HasUnpatchedChanges()) return true;
  switch (services_.dialogs->AskPatchDiscardCancel(
      applicationTitle_, QStringLiteral("Slot %1 has changes that are not patched yet.").arg(CurrentSlot))) {
    case UnpatchedAnswer::kPatch:
      return PatchCurrentSlot();
    case UnpatchedAnswer::kDiscard:
      return true;
    case UnpatchedAnswer::kCancel:
      break;
  }
  return false;
}

void TFormMain::MaximizeAPOBtnClick() {
  for (UpgradeSpinEdit* edit : {ArmorEdit, ArmorMaxEdit, PowerEdit, PowerMaxEdit, OffenseEdit, OffenseMaxEdit}) {
    edit->setValue(30);
  }
}

void TFormMain::BeforeChange() { autoBackup_->BeforeChange(fields_.GetSavegamePath()); }

}  // namespace sw2
