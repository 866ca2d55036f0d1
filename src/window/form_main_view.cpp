// What the editor shows and reads through EditorView, on the window's widgets.
#include <QImage>
#include <QListWidgetItem>

#include "pictures/preview_picture.h"
#include "window/completing_combo_box.h"
#include "window/form_main.h"
#include "window/layout.h"
#include "window/picture_panel.h"
#include "window/popup_list_box.h"
#include "window/slot_list.h"
#include "window/status_panels.h"
#include "window/upgrade_spin_edit.h"

namespace sw2 {
namespace {

QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

// A field lays its text out anew on every setText, even one that reads the same.
void SetTextIfChanged(QLineEdit* field, const QString& text) {
  // setText also moves the cursor to the end, drops the selection and clears the undo history, so
  // a needless call would disturb someone editing the field.
  if (field->text() != text) field->setText(text);
}

QStringList TextList(const std::vector<std::u16string>& items) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(items.size()));
  for (const auto& item : items) list.append(Text(item));
  return list;
}

}  // namespace

void TFormMain::ShowTitle(const std::u16string& title) { setWindowTitle(Text(title)); }
void TFormMain::ShowWindow() { show(); }
void TFormMain::HideWindow() { hide(); }
void TFormMain::ShowStatus(const std::u16string& text) { StatusBar->setPanelText(0, Text(text)); }
void TFormMain::ShowSavegamePath(const std::u16string& text) { StatusBar->setPanelText(1, Text(text)); }

void TFormMain::EnableMenuEntry(Command command, bool enabled) {
  // Every entry filed under the command is switched together. A command without entries gives an
  // empty range, and the call does nothing.
  const auto [first, last] = menuEntries_.equal_range(command);
  for (auto entry = first; entry != last; ++entry) entry->second->setEnabled(enabled);
}

void TFormMain::ShowSlotRows(SlotRows rows) { SlotListBox->showSlots(std::move(rows)); }
void TFormMain::SelectSlotRow(int row) { SlotListBox->setCurrentRow(row); }
int TFormMain::SelectedSlotRow() const { return SlotListBox->selectedIndex(); }

void TFormMain::ShowCarItems(const std::vector<std::u16string>& items) { CarComboBox->replaceItems(TextList(items)); }
void TFormMain::SelectCarItem(int index) { CarComboBox->setItemIndexQuietly(index); }
int TFormMain::SelectedCarItem() const { return CarComboBox->currentIndex(); }
std::u16string TFormMain::CarText() const { return CarComboBox->currentText().toStdU16String(); }
void TFormMain::ShowRaceItems(const std::vector<std::u16string>& items) { RacesComboBox->replaceItems(TextList(items)); }
void TFormMain::SelectRaceItem(int index) { RacesComboBox->setItemIndexQuietly(index); }
int TFormMain::SelectedRaceItem() const { return RacesComboBox->currentIndex(); }
std::u16string TFormMain::RaceText() const { return RacesComboBox->currentText().toStdU16String(); }

void TFormMain::SetPicture(PicturePanel* panel, const std::string& name) {
  // The pictures are built in: the one shown under this name is already the right one.
  const QString source = QString::fromStdString(name);
  // Both checks are needed: a panel without a picture has an empty source, which an empty name
  // would match.
  if (panel->hasPicture() && panel->pictureSource() == source) return;
  std::shared_ptr<const PreviewPicture> picture = previews_.Load(name);
  if (!picture) {
    // A failed load must not leave the previous picture on show. Clearing also empties the panel's
    // source, so a later call with the same name tries the load again.
    panel->clearPicture();
    return;
  }
  // The decoder already gives the panel's pixel format, and the pictures are stored at its size:
  // the image shows the cached pixels themselves (read-only), and holds them for as long as it
  // lives.
  const PreviewPicture& pixels = *picture;
  // `pixels` refers to the object the shared pointer owns, so it stays valid when `picture` is
  // moved into the heap copy below. That copy keeps the pixels alive until the last QImage sharing
  // them is gone and the cleanup function deletes it. At four bytes a pixel, a row of 193 pixels
  // is 772 bytes, without padding.
  const QImage image(reinterpret_cast<const uchar*>(pixels.pixels.data()), pixels.width, pixels.height,
                     pixels.width * 4, QImage::Format_RGB32,
                     [](void* held) { delete static_cast<std::shared_ptr<const PreviewPicture>*>(held); },
                     new std::shared_ptr<const PreviewPicture>(std::move(picture)));
  panel->setPicture(image, source);
}

void TFormMain::ShowCarPicture(const std::optional<std::string>& name) {
  if (name) {
    SetPicture(CarPicture, *name);
  } else {
    CarPicture->clearPicture();
  }
}

void TFormMain::ShowRacePicture(const std::string& name) { SetPicture(RacePicture, name); }
void TFormMain::ShowMissionTicked(bool ticked) { MissionEnabledCheckBox->setChecked(ticked); }
bool TFormMain::MissionTicked() const { return MissionEnabledCheckBox->isChecked(); }

// Only the field's text changes, not the selected item, so a text missing from the list can be
// shown too.
void TFormMain::ShowMoneyText(const std::u16string& text) { SetTextIfChanged(MoneyComboBox->lineEdit(), Text(text)); }
std::u16string TFormMain::MoneyText() const { return MoneyComboBox->currentText().toStdU16String(); }
void TFormMain::SelectDifficultyItem(int index) { DifficultyComboBox->setItemIndexQuietly(index); }
std::u16string TFormMain::DifficultyText() const { return DifficultyComboBox->currentText().toStdU16String(); }
void TFormMain::ShowSavedOn(const std::u16string& text) { SetTextIfChanged(EditDateTimeGameSaved, Text(text)); }

void TFormMain::ShowUpgradeLevel(Level level, int value) { UpgradeField(level)->setValue(value); }
int TFormMain::UpgradeLevel(Level level) const { return UpgradeField(level)->value(); }
void TFormMain::ShowNoUpgradeLevel(Level level) { UpgradeField(level)->clearValue(); }

void TFormMain::ShowBoughtCars(const std::vector<std::u16string>& entries) {
  ListBoxBoughtCars->clear();
  ListBoxBoughtCars->addItems(TextList(entries));
}

void TFormMain::AppendBoughtCar(const std::u16string& entry) { ListBoxBoughtCars->addItem(Text(entry)); }

void TFormMain::RemoveBoughtCar(int row) {
  // takeItem hands ownership to the caller, so the item is deleted here. A row out of range gives
  // null, and deleting null does nothing.
  delete ListBoxBoughtCars->takeItem(row);
  // Qt moves the current row to a neighbour when the current entry goes. Current row and selection
  // are separate states, so both are reset, and SelectedBoughtCar then reports no entry.
  ListBoxBoughtCars->setCurrentRow(-1);
  ListBoxBoughtCars->clearSelection();
}

int TFormMain::SelectedBoughtCar() const { return ListBoxBoughtCars->selectedIndex(); }

void TFormMain::ShowBoughtCarCount(const std::u16string& text) {
  BoughtCarsCountLabel->setText(Text(text));
  // A label outside a layout keeps its old size when its text changes, so a count growing from 9
  // to 10 could be cut off.
  BoughtCarsCountLabel->adjustSize();
}

void TFormMain::FocusBox(EditorBox box) {
  if (box == EditorBox::kBoughtCars) {
    ListBoxBoughtCars->setFocus();
  } else {
    ComboBox(box)->setFocus();
  }
}

void TFormMain::WatchSavegame(std::intptr_t handle) {
  // The watch's descriptor becomes readable when the folder changed; the notifier is Qt's way
  // of waiting for it in the event loop.
  delete savegameWatch_;
  // Reset before the early return: after a negative handle the member would otherwise still point
  // at the deleted notifier, and the next call would delete it again.
  savegameWatch_ = nullptr;
  if (handle < 0) return;
  // The window is the parent and frees the notifier with itself. Deleting a notifier does not
  // close its descriptor.
  savegameWatch_ = new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read, this);
  connect(savegameWatch_, &QSocketNotifier::activated, this, [this] { editor_->SavegameMayHaveChanged(); });
}

void TFormMain::PointAtBox(EditorBox box, int row) {
  if (box == EditorBox::kBoughtCars) {
    ListBoxBoughtCars->setFocus(Qt::OtherFocusReason);
    ListBoxBoughtCars->setCurrentRow(row);
    return;
  }
  CompletingComboBox* combo = ComboBox(box);
  combo->setFocus(Qt::OtherFocusReason);
  // Focus given for this reason does not select a line edit's text by itself, as tabbing into it
  // does. With everything selected, typing replaces the old text.
  combo->lineEdit()->selectAll();
}

}  // namespace sw2
