#include "editor/slot_form.h"

#include <stdexcept>

#include "catalogue/catalogue.h"
#include "editor/display_text.h"
#include "platform/errors.h"
#include "savegame/slot_change.h"
#include "savegame/slot_edits.h"
#include "savegame/slot_record.h"
#include "util/integer_conversion.h"

namespace sw2 {

SlotForm::SlotForm(EditorView& view, EditorDialogs& dialogs, const std::u16string& title, SavegameStore& store,
                   std::function<void()> beforeChange)
    : view_(view), dialogs_(dialogs), title_(title), store_(store), beforeChange_(std::move(beforeChange)) {}

// ---- the car and race boxes ----

bool SlotForm::ShowCatalogue(Catalogue catalogue, bool evenIfHeld) {
  // Read once: every load gives the same items.
  static const std::vector<std::u16string> cars = LoadCatalogue("Cars");
  static const std::vector<std::u16string> races = LoadCatalogue("Races");
  const bool isCars = catalogue == Catalogue::kCars;
  std::vector<std::u16string>& held = isCars ? carItems_ : raceItems_;
  const std::vector<std::u16string>& list = isCars ? cars : races;
  if (held == list && !evenIfHeld) return false;
  held = list;
  if (isCars) {
    view_.ShowCarItems(held);
  } else {
    view_.ShowRaceItems(held);
  }
  return true;
}

void SlotForm::FollowCar() {
  const auto followUp = FollowSelectedCar(view_.CarText(), view_.SelectedCarItem());
  if (!followUp) return;
  selectedCarNumber_ = followUp->number;
  view_.ShowCarPicture(followUp->pictureName);
}

void SlotForm::FollowRace(bool tickMission) {
  const auto followUp = FollowSelectedRace(view_.RaceText());
  if (!followUp) return;
  // A race that is no mission never unticks the box.
  if (tickMission && followUp->tickMission) view_.ShowMissionTicked(true);
  view_.ShowRacePicture(followUp->pictureName);
}

void SlotForm::ShowPickedBoughtCar() {
  view_.SelectCarItem(boughtCars_.SelectedKeyNumber());
  FollowCar();
  view_.FocusBox(EditorBox::kCar);
  view_.FocusBox(EditorBox::kBoughtCars);
}

// ---- the loaded slot ----

void SlotForm::ShowLoaded(std::int32_t slotNumber, const Slot& slot) {
  currentSlot_ = slotNumber;
  loadedSlot_.reset();
  shownControls_.reset();
  // Fields the editor shows by their first byte: a stored 308 shows as car 52.
  view_.ShowMoneyText(DecimalText(slot.Money()));
  view_.SelectCarItem(slot.FirstByte(CurrentCar));
  view_.SelectRaceItem(slot.FirstByte(sw2::CurrentRace));
  for (const Level level : kAllLevels) view_.ShowUpgradeLevel(level, slot.FirstByte(LevelOffset(level)));
  const std::u16string date = slot.SavedDate();
  const std::u16string time = slot.SavedTime();
  view_.ShowMissionTicked(slot.MissionEnabled());
  boughtCars_.ShowFromSlot(slot, carItems_);
  view_.SelectDifficultyItem(slot.Difficulty());
  loadedSlot_ = slot;

  view_.ShowSavedOn(date + u" " + time);
  const auto pair = [this](Level value, Level max) {
    return DecimalText(view_.UpgradeLevel(value)) + u" / " + DecimalText(view_.UpgradeLevel(max));
  };
  informationMemo_ = u"Date    : " + date + u"\nTime    : " + time + u"\nCar     : " + view_.CarText() +
                     u"\nRace    : " + view_.RaceText() + u"\nMoney   : " + view_.MoneyText() +
                     u"\nArmor   : " + pair(Level::kArmor, Level::kArmorMax) +
                     u"\nPower   : " + pair(Level::kPower, Level::kPowerMax) +
                     u"\nOffense : " + pair(Level::kOffense, Level::kOffenseMax);

  // Selecting items from code raised no change event, so follow up here. "Mission enabled" shows
  // the flag as stored: ticking it here would write it on with the next patch of anything.
  FollowRace(false);
  FollowCar();
  shownControls_ = ReadControlsQuietly();
}

void SlotForm::ShowNoSlot() {
  loadedSlot_.reset();
  shownControls_.reset();
  view_.ShowMoneyText(u"");
  view_.SelectCarItem(-1);
  view_.SelectRaceItem(-1);
  view_.SelectDifficultyItem(-1);
  for (const Level level : kAllLevels) view_.ShowNoUpgradeLevel(level);
  view_.ShowSavedOn(u"");
  boughtCars_.ShowNone();
  view_.ShowMissionTicked(false);
  view_.ShowCarPicture(std::nullopt);
  informationMemo_.clear();
}

void SlotForm::MaximizeApo() {
  for (const Level level :
       {Level::kArmor, Level::kArmorMax, Level::kPower, Level::kPowerMax, Level::kOffense, Level::kOffenseMax})
    view_.ShowUpgradeLevel(level, 30);
}

// ---- reading the boxes ----

std::int32_t SlotForm::ConvertedFrom(const std::function<std::int32_t()>& convert, EditorBox box, int row) {
  try {
    return convert();
  } catch (const ConversionError&) {
    pointAfterError_ = std::pair(box, row);
    throw;
  }
}

SlotForm::ControlValues SlotForm::ReadControls() {
  const auto convert = [](const std::u16string& text) { return StrToInt(text); };
  ControlValues values;
  // An empty difficulty, car or race box means "not chosen" (a stored value outside the box's
  // list leaves it empty): that field keeps the slot's stored value, all four bytes of it.
  if (const std::u16string text = view_.DifficultyText(); !text.empty()) {
    values.difficulty = ConvertedFrom([&] { return convert(text.substr(0, 1)); }, EditorBox::kDifficulty);
  }
  values.money = ConvertedFrom([&] { return convert(view_.MoneyText()); }, EditorBox::kMoney);
  if (const std::u16string text = view_.CarText(); !text.empty()) {
    values.car = ConvertedFrom([&] { return CatalogueKeyNumber(text); }, EditorBox::kCar);
  }
  for (std::size_t row = 0; row < boughtCars_.Count(); ++row) {
    const std::optional<std::int32_t> loaded = boughtCars_.LoadedNumber(row);
    values.boughtCars.push_back(loaded ? *loaded
                                       : ConvertedFrom([&] { return CatalogueKeyNumber(boughtCars_.Text(row)); },
                                                       EditorBox::kBoughtCars, static_cast<int>(row)));
  }
  if (const std::u16string text = view_.RaceText(); !text.empty()) {
    values.race = ConvertedFrom([&] { return CatalogueKeyNumber(text) - 1; }, EditorBox::kRace);
  }
  values.mission = view_.MissionTicked();
  for (int i = 0; i < 6; ++i) values.levels[i] = view_.UpgradeLevel(kAllLevels[i]);
  return values;
}

std::optional<SlotForm::ControlValues> SlotForm::ReadControlsQuietly() {
  try {
    return ReadControls();
  } catch (const ConversionError&) {
    pointAfterError_.reset();  // no error box follows, so nothing to point at
    return std::nullopt;
  }
}

Slot SlotForm::WithControls(Slot slot, const ControlValues& values) {
  if (values.difficulty) slot.SetDifficulty(*values.difficulty);
  slot.SetMoney(values.money);
  if (values.car) slot.SetCurrentCar(*values.car);
  slot.SetBoughtCars(values.boughtCars);
  if (values.race) slot.SetCurrentRace(*values.race);
  slot.SetMissionEnabled(values.mission);
  for (int i = 0; i < 6; ++i) slot.SetLevel(kAllLevels[i], values.levels[i]);
  return slot;
}

// ---- the patch and the edits not patched ----

void SlotForm::ChangeSlot(std::int32_t slotNumber, const Slot& expected, const std::function<Slot(Slot)>& edit) {
  const Slot written = sw2::ChangeSlot(store_, slotNumber, expected, edit, beforeChange_);
  if (loadedSlot_ && slotNumber == currentSlot_) loadedSlot_ = written;
}

bool SlotForm::RefusedValues(const ControlValues& values) {
  // The game knows cars 0 to 52 and races 1 to 40. A value the slot was loaded with is kept as
  // it is (an empty box, an "Unknown car <..>" entry); one the player typed or picked is checked.
  const auto refuse = [this](const std::string& refusal, EditorBox box, int row) {
    dialogs_.ShowMessage(title_, FromUtf8(refusal));
    view_.PointAtBox(box, row);
    return true;
  };
  if (values.car) {
    if (const auto refusal = CarNumberRefusal(*values.car)) return refuse(*refusal, EditorBox::kCar, -1);
  }
  if (const auto refusal = BoughtCarsRefusal(values.boughtCars.size()))
    return refuse(*refusal, EditorBox::kBoughtCars, -1);
  for (std::size_t row = 0; row < boughtCars_.Count(); ++row) {
    if (boughtCars_.LoadedNumber(row)) continue;
    if (const auto refusal = CarNumberRefusal(values.boughtCars[row]))
      return refuse(*refusal, EditorBox::kBoughtCars, static_cast<int>(row));
  }
  if (values.race) {
    if (const auto refusal = RaceNumberRefusal(std::int64_t{*values.race} + 1))
      return refuse(*refusal, EditorBox::kRace, -1);
  }
  return false;
}

bool SlotForm::Patch() {
  // Every value is converted before anything is written: a text that is no number stops the
  // patch with nothing written.
  const ControlValues values = ReadControls();
  if (RefusedValues(values)) return false;
  // Slot 0 (nothing loaded) or a slot that is gone fails here with the file's own texts.
  const Slot expected = loadedSlot_ ? *loadedSlot_ : store_.ReadSlot(currentSlot_);
  ChangeSlot(currentSlot_, expected, [&](Slot record) { return WithControls(record, values); });

  FollowCar();
  FollowRace(false);  // the tick was written as the box showed it
  if (loadedSlot_) shownControls_ = ReadControlsQuietly();
  return true;
}

bool SlotForm::HasUnpatchedChanges() {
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

bool SlotForm::SettleUnpatchedChanges() {
  if (!HasUnpatchedChanges()) return true;
  switch (dialogs_.AskPatchDiscardCancel(
      title_, u"Slot " + DecimalText(currentSlot_) + u" has changes that are not patched yet.")) {
    case UnpatchedAnswer::kPatch:
      return Patch();
    case UnpatchedAnswer::kDiscard:
      return true;
    case UnpatchedAnswer::kCancel:
      break;
  }
  return false;
}

}  // namespace sw2
