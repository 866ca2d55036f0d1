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

std::vector<std::u16string> ItemsOf(const CompletingComboBox* box) {
  std::vector<std::u16string> items;
  items.reserve(static_cast<std::size_t>(box->count()));
  for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdU16String());
  return items;
}

}  // namespace

bool TFormMain::RefreshCombo(const QString& TypeIn) {
  if (TypeIn == QStringLiteral("cars")) CarComboBox->replaceItems(ToQStringList(LoadCatalogue("Cars")));
  if (TypeIn == QStringLiteral("races")) RacesComboBox->replaceItems(ToQStringList(LoadCatalogue("Races")));
  return true;
}

QString TFormMain::GetCarLabel(std::int32_t aCarIndex) const {
  return QString::fromStdU16String(sw2::GetCarLabel(ItemsOf(CarComboBox), aCarIndex));
}

QString TFormMain::GetCarLabel(const QString& aCarIndex) const {
  return QString::fromStdU16String(sw2::GetCarLabel(ItemsOf(CarComboBox), aCarIndex.toStdU16String()));
}

void TFormMain::SetPicture(PicturePanel* panel, const std::string& name) {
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
  panel->setPicture(image);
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
