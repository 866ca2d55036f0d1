// The car and race boxes: filling them from the catalogues and following up a choice.
#include <QImage>

#include "catalogue/catalogue.h"
#include "pictures/preview_picture.h"
#include "window/completing_combo_box.h"
#include "window/form_main.h"
#include "window/layout.h"
#include "window/picture_panel.h"

namespace sw2 {
namespace {

QStringList ToQStringList(const std::vector<std::u16string>& lines) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(lines.size()));
  for (const auto& line : lines) list.append(QString::fromStdU16String(line));
  return list;
}

}  // namespace

bool TFormMain::RefreshCombo(const QString& TypeIn) {
  // Made once and handed over shared: the box sees the same list again and keeps its items.
  static const QStringList cars = ToQStringList(LoadCatalogue("Cars"));
  static const QStringList races = ToQStringList(LoadCatalogue("Races"));
  if (TypeIn == QStringLiteral("cars")) CarComboBox->replaceItems(cars);
  if (TypeIn == QStringLiteral("races")) RacesComboBox->replaceItems(races);
  return true;
}

// The labels come from the car box's items.
QString TFormMain::GetCarLabel(std::int32_t aCarIndex) const {
  return QString::fromStdU16String(sw2::GetCarLabel(CarItems(), aCarIndex));
}

QString TFormMain::GetCarLabel(const QString& aCarIndex) const {
  return QString::fromStdU16String(sw2::GetCarLabel(CarItems(), aCarIndex.toStdU16String()));
}

std::vector<std::u16string> TFormMain::CarItems() const {
  std::vector<std::u16string> items;
  items.reserve(static_cast<std::size_t>(CarComboBox->count()));
  for (int i = 0; i < CarComboBox->count(); ++i) items.push_back(CarComboBox->itemText(i).toStdU16String());
  return items;
}

void TFormMain::SetPicture(PicturePanel* panel, const std::string& name) {
  // The pictures are built in: the one shown under this name is already the right one.
  const QString source = QString::fromStdString(name);
  if (panel->hasPicture() && panel->pictureSource() == source) return;
  auto picture = LoadJpegResource(name, layout::kPreviewWidth, layout::kPreviewHeight);
  if (!picture) {
    panel->clearPicture();
    return;
  }
  // The decoder already gives the panel's pixel format and size: wrap it, no conversion.
  auto* pixels = new std::vector<std::uint32_t>(std::move(picture->pixels));
  const QImage image(reinterpret_cast<const uchar*>(pixels->data()), picture->width, picture->height,
                     picture->width * 4, QImage::Format_RGB32,
                     [](void* owned) { delete static_cast<std::vector<std::uint32_t>*>(owned); }, pixels);
  panel->setPicture(image, source);
}

void TFormMain::CheckSelectedCar() {
  const auto followUp = FollowSelectedCar(CarComboBox->currentText().toStdU16String(), CarComboBox->currentIndex());
  if (!followUp) return;
  SelectedCarNumber = followUp->number;
  if (followUp->pictureName) {
    SetPicture(Panel1, *followUp->pictureName);
  } else {
    Panel1->clearPicture();
  }
}

void TFormMain::CheckSelectedRace() {
  const auto followUp = FollowSelectedRace(RacesComboBox->currentText().toStdU16String());
  if (!followUp) return;
  // A race that is no mission never unticks the box.
  if (followUp->tickMission) MissionEnabledCheckBox->setChecked(true);
  SetPicture(Panel2, followUp->pictureName);
}

void TFormMain::CarComboBoxChange() {
  CheckSelectedCar();
  CarComboBox->setFocus();
}

void TFormMain::RacesComboBoxChange() { CheckSelectedRace(); }

}  // namespace sw2
