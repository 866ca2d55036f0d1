// The slot list and the slot editor: listing the slots, loading one into the controls and
// patching the controls back into it.
#include <QListWidgetItem>
#include <filesystem>
#include <optional>

#include "catalogue/catalogue.h"
#include "platform/errors.h"
#include "savegame/slot_record.h"
#include "util/integer_conversion.h"
#include "window/completing_combo_box.h"
#include "window/dialogs.h"
#include "window/form_main.h"
#include "window/native_path.h"
#include "window/popup_list_box.h"
#include "window/upgrade_spin_edit.h"

namespace sw2 {
namespace {

std::int32_t Convert(const QString& text) { return StrToInt(text.toStdU16String()); }

std::int32_t KeyNumber(const QString& text) { return CatalogueKeyNumber(text.toStdU16String()); }

}  // namespace

// ---- field access, as entry points on the window ----

QString TFormMain::GetSavegamePath() { return PathText(fields_.GetSavegamePath()); }

std::int32_t TFormMain::SlotIndexToSaveGameOffset(std::int32_t SlotIndex) {
  return SavegameFields::SlotIndexToSaveGameOffset(SlotIndex);
}

QString TFormMain::ReadString(FileHandle& file, std::int32_t SlotIndex, std::int32_t Offset, std::int32_t maxLength) {
  return QString::fromStdU16String(SavegameFields::ReadString(file, SlotIndex, Offset, maxLength));
}

std::uint8_t TFormMain::ReadByte(FileHandle& file, std::int32_t SlotIndex, std::int32_t Offset) {
  return SavegameFields::ReadByte(file, SlotIndex, Offset);
}

std::int32_t TFormMain::ReadInt32(FileHandle& file, std::int32_t SlotIndex, std::int32_t Offset) {
  return SavegameFields::ReadInt32(file, SlotIndex, Offset);
}

void TFormMain::WriteByte(std::int32_t SlotIndex, std::int32_t Offset, std::uint8_t b) {
  fields_.WriteByte(SlotIndex, Offset, b);
}

void TFormMain::WriteInt32(std::int32_t SlotIndex, std::int32_t Offset, std::int32_t val) {
  fields_.WriteInt32(SlotIndex, Offset, val);
}

void TFormMain::WriteBool(std::int32_t SlotIndex, std::int32_t Offset, bool b) { fields_.WriteBool(SlotIndex, Offset, b); }

// ---- the slot list ----

bool TFormMain::RefreshSlots() {
  SlotListBox->clear();
  // Without a game folder the path would lead to wherever the editor was started.
  if (!HasGameFolder()) return false;
  const std::string path = fields_.GetSavegamePath();
  std::error_code ignored;
  FileHandle file = [&] {
    if (std::filesystem::exists(path, ignored)) return FileHandle::OpenExisting(path);
    FileHandle created = FileHandle::Create(path);
    SetStatus(QStringLiteral("No savegame found"));
    ExportMenu->setEnabled(false);
    DeleteMenu->setEnabled(false);
    return created;
  }();
  const auto count = static_cast<std::int32_t>(SlotCount(file.Length()));
  for (std::int32_t slot = 1; slot <= count; ++slot) {
    SlotListBox->addItem(QStringLiteral("Slot %1 > %2").arg(slot).arg(ReadString(file, slot, PlayerName, PlayerNameLength)));
  }
  if (count >= 1) {
    // A refresh that found no savegame greyed these out; they serve again as soon as there
    // are slots to export or delete.
    ExportMenu->setEnabled(true);
    DeleteMenu->setEnabled(true);
    CurrentSlot = 1;
    SlotListBox->setCurrentRow(0);
    SlotListBoxClick();
    SetStatus(QStringLiteral("Ready..."));
  }
  file.Close();
  return count >= 1;
}

void TFormMain::SlotListBoxClick() {
  CurrentSlot = SlotListBox->selectedIndex() + 1;
  LoadSlot(CurrentSlot);
}

// ---- loading a slot ----

void TFormMain::LoadSlot(std::int32_t aSlotIndex) {
  FileHandle file = FileHandle::OpenExisting(fields_.GetSavegamePath());
  MoneyComboBox->setEditText(QString::number(ReadInt32(file, aSlotIndex, Money)));
  CarComboBox->setItemIndexQuietly(ReadByte(file, aSlotIndex, CurrentCar));
  RacesComboBox->setItemIndexQuietly(ReadByte(file, aSlotIndex, CurrentRace));
  ArmorEdit->setValue(ReadByte(file, aSlotIndex, Armor));
  ArmorMaxEdit->setValue(ReadByte(file, aSlotIndex, ArmorMax));
  PowerEdit->setValue(ReadByte(file, aSlotIndex, Power));
  PowerMaxEdit->setValue(ReadByte(file, aSlotIndex, PowerMax));
  OffenseEdit->setValue(ReadByte(file, aSlotIndex, Offense));
  OffenseMaxEdit->setValue(ReadByte(file, aSlotIndex, OffenseMax));
  const QString date = ReadString(file, aSlotIndex, SavedDate, SavedDateLength);
  const QString time = ReadString(file, aSlotIndex, SavedTime, SavedTimeLength);
  BoughtCarsCountLabel->setText(QString::number(ReadInt32(file, aSlotIndex, BoughtCarCount)));
  BoughtCarsCountLabel->adjustSize();
  MissionEnabledCheckBox->setChecked(ReadInt32(file, aSlotIndex, MissionEnabled) != 0);
  LoadSlot_ListBoughtCars(file, aSlotIndex);
  DifficultyComboBox->setItemIndexQuietly(ReadInt32(file, aSlotIndex, Difficulty));
  file.Close();

  EditDateTimeGameSaved->setText(date + QLatin1Char(' ') + time);
  DebugMemo->clear();
  const auto pair = [](const UpgradeSpinEdit* value, const UpgradeSpinEdit* max) {
    return QStringLiteral("%1 / %2").arg(value->value()).arg(max->value());
  };
  DebugMemo->appendPlainText(QStringLiteral("Date    : ") + date);
  DebugMemo->appendPlainText(QStringLiteral("Time    : ") + time);
  DebugMemo->appendPlainText(QStringLiteral("Car     : ") + CarComboBox->currentText());
  DebugMemo->appendPlainText(QStringLiteral("Race    : ") + RacesComboBox->currentText());
  DebugMemo->appendPlainText(QStringLiteral("Money   : ") + MoneyComboBox->currentText());
  DebugMemo->appendPlainText(QStringLiteral("Armor   : ") + pair(ArmorEdit, ArmorMaxEdit));
  DebugMemo->appendPlainText(QStringLiteral("Power   : ") + pair(PowerEdit, PowerMaxEdit));
  DebugMemo->appendPlainText(QStringLiteral("Offense : ") + pair(OffenseEdit, OffenseMaxEdit));

  // Setting positions from code raised no change event, so follow up here.
  CheckSelectedRace();
  CheckSelectedCar();
}

void TFormMain::LoadSlot_ListBoughtCars(FileHandle& file, std::int32_t SlotIndex) {
  const std::int32_t count = ReadInt32(file, SlotIndex, BoughtCarCount);
  ListBoxBoughtCars->clear();
  const std::int32_t listed = std::min(count, BoughtCarCapacity);
  for (std::int32_t i = 0; i < listed; ++i) {
    const std::int32_t number = ReadInt32(file, SlotIndex, BoughtCars + 4 * i);
    auto* entry = new QListWidgetItem(GetCarLabel(number));
    entry->setData(LoadedCarNumberRole, number);
    ListBoxBoughtCars->addItem(entry);
  }
}

// ---- patching ----

void TFormMain::PatchBtnClick() {
  if (!HasGameFolder()) return;
  // Every value is converted before the first byte is written: a text that is no number
  // stops the patch with nothing written, so a slot is never left half-patched with a
  // bought-car count that does not match its entries.
  // An empty difficulty, car or race box means "not chosen" (a stored value outside the box's
  // list leaves it empty): that field keeps the slot's stored value, all four bytes of it.
  std::optional<std::int32_t> difficulty;
  if (const QString text = DifficultyComboBox->currentText(); !text.isEmpty()) {
    difficulty = ConvertedFrom([&] { return Convert(text.left(1)); }, FocusWithTextSelected(DifficultyComboBox));
  }
  const std::int32_t money =
      ConvertedFrom([&] { return Convert(MoneyComboBox->currentText()); }, FocusWithTextSelected(MoneyComboBox));
  std::optional<std::int32_t> car;
  if (!CarComboBox->currentText().isEmpty()) {
    car = ConvertedFrom(
        [&] {
          CheckSelectedCar();
          return SelectedCarNumber;
        },
        FocusWithTextSelected(CarComboBox));
  }
  std::vector<std::int32_t> boughtCars;
  for (int row = 0; row < ListBoxBoughtCars->count(); ++row) {
    const QListWidgetItem* entry = ListBoxBoughtCars->item(row);
    const QVariant loaded = entry->data(LoadedCarNumberRole);
    boughtCars.push_back(loaded.isValid() ? loaded.toInt()
                                          : ConvertedFrom([&] { return KeyNumber(entry->text()); },
                                                          [this, row] {
                                                            ListBoxBoughtCars->setFocus(Qt::OtherFocusReason);
                                                            ListBoxBoughtCars->setCurrentRow(row);
                                                          }));
  }
  std::optional<std::int32_t> race;
  if (const QString text = RacesComboBox->currentText(); !text.isEmpty()) {
    race = ConvertedFrom([&] { return KeyNumber(text) - 1; }, FocusWithTextSelected(RacesComboBox));
  }
  const bool mission = MissionEnabledCheckBox->isChecked();
  const std::int32_t upgrades[] = {ArmorEdit->value(), ArmorMaxEdit->value(), PowerEdit->value(),
                                   PowerMaxEdit->value(), OffenseEdit->value(), OffenseMaxEdit->value()};

  // The record has room for 60 bought cars; more would overwrite the car and what follows.
  const auto count = static_cast<std::int32_t>(boughtCars.size());
  if (count > BoughtCarCapacity) {
    services_.dialogs->ShowMessage(
        applicationTitle_,
        QStringLiteral("A slot holds at most %1 bought cars, but the list has %2. Remove %3 of them, then patch again.")
            .arg(BoughtCarCapacity).arg(count).arg(count - BoughtCarCapacity));
    return;
  }

  const std::int32_t slot = CurrentSlot;
  fields_.CheckSlotWritable(slot);
  BeforeChange();
  if (difficulty) WriteInt32(slot, Difficulty, *difficulty);
  WriteInt32(slot, Money, money);
  if (car) WriteInt32(slot, CurrentCar, *car);
  WriteInt32(slot, BoughtCarCount, count);
  for (std::int32_t i = 0; i < count; ++i) WriteInt32(slot, BoughtCars + 4 * i, boughtCars[static_cast<std::size_t>(i)]);
  if (race) WriteInt32(slot, CurrentRace, *race);
  // The flag is on when any of its four bytes is set: an untick that cleared only the lowest
  // one would load as ticked again.
  if (mission) {
    WriteBool(slot, MissionEnabled, true);
  } else {
    WriteInt32(slot, MissionEnabled, 0);
  }
  const std::int32_t upgradeFields[] = {Armor, ArmorMax, Power, PowerMax, Offense, OffenseMax};
  for (int i = 0; i < 6; ++i) WriteInt32(slot, upgradeFields[i], upgrades[i]);

  CheckSelectedCar();
  CheckSelectedRace();
}

void TFormMain::MaximizeAPOBtnClick() {
  for (UpgradeSpinEdit* edit : {ArmorEdit, ArmorMaxEdit, PowerEdit, PowerMaxEdit, OffenseEdit, OffenseMaxEdit}) {
    edit->setValue(30);
  }
}

void TFormMain::BeforeChange() { autoBackup_->BeforeChange(fields_.GetSavegamePath()); }

}  // namespace sw2
