// The slot list and the slot editor: listing the slots, loading one into the controls and
// patching the controls back into it.
#include <filesystem>

#include "catalogue/catalogue.h"
#include "platform/errors.h"
#include "savegame/slot_record.h"
#include "util/integer_conversion.h"
#include "window/completing_combo_box.h"
#include "window/dialogs.h"
#include "window/form_main.h"
#include "window/popup_list_box.h"
#include "window/upgrade_spin_edit.h"

namespace sw2 {
namespace {

std::int32_t Convert(const QString& text) { return StrToInt(text.toStdU16String()); }

std::int32_t KeyNumber(const QString& text) { return CatalogueKeyNumber(text.toStdU16String()); }

}  // namespace

// ---- field access, as entry points on the window ----

QString TFormMain::GetSavegamePath() { return QString::fromStdString(fields_.GetSavegamePath()); }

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

void TFormMain::ActionRefreshAllExecute() {
  SetStatus(QStringLiteral("Refreshing..."));
  RefreshCombo(QStringLiteral("cars"));
  RefreshCombo(QStringLiteral("races"));
  RefreshSlots();
}

bool TFormMain::RefreshSlots() {
  SlotListBox->clear();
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
    ListBoxBoughtCars->addItem(GetCarLabel(ReadInt32(file, SlotIndex, BoughtCars + 4 * i)));
  }
}

// ---- patching ----

void TFormMain::PatchBtnClick() {
  // Every value is converted before the first byte is written: a text that is no number
  // stops the patch with nothing written, so a slot is never left half-patched with a
  // bought-car count that does not match its entries.
  const std::int32_t difficulty = Convert(DifficultyComboBox->currentText().left(1));
  const std::int32_t money = Convert(MoneyComboBox->currentText());
  CheckSelectedCar();
  const std::int32_t car = SelectedCarNumber;
  std::vector<std::int32_t> boughtCars;
  for (const QString& entry : BoughtCarEntries()) boughtCars.push_back(KeyNumber(entry));
  const std::int32_t race = KeyNumber(RacesComboBox->currentText()) - 1;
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

  BeforeChange();
  const std::int32_t slot = CurrentSlot;
  WriteInt32(slot, Difficulty, difficulty);
  WriteInt32(slot, Money, money);
  WriteInt32(slot, CurrentCar, car);
  WriteInt32(slot, BoughtCarCount, count);
  for (std::int32_t i = 0; i < count; ++i) WriteInt32(slot, BoughtCars + 4 * i, boughtCars[static_cast<std::size_t>(i)]);
  WriteInt32(slot, CurrentRace, race);
  WriteBool(slot, MissionEnabled, mission);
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
