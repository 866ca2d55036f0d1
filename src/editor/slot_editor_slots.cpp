// The slot list and the slot editor: listing the slots, loading one into the boxes and
// patching the boxes back into it.
#include <algorithm>
#include <stdexcept>

#include "catalogue/catalogue.h"
#include "editor/display_text.h"
#include "editor/slot_editor.h"
#include "platform/errors.h"
#include "savegame/slot_change.h"
#include "savegame/slot_edits.h"
#include "savegame/slot_record.h"
#include "util/integer_conversion.h"

namespace sw2 {

std::string SlotEditor::GetSavegamePath() { return fields_.GetSavegamePath(); }

// ---- the slot list ----

bool SlotEditor::RefreshSlots() { return RefreshSlotsSelecting(1); }

bool SlotEditor::RefreshSlotsSelecting(std::int32_t slotNumber) {
  loadedSlot_.reset();
  // Without a game folder the path would lead to wherever the editor was started.
  if (!HasGameFolder()) {
    listedSlots_ = 0;
    view_.ShowSlotRows(SlotRows{});
    return false;
  }
  SavegameBytes savegame;
  try {
    if (store_.CreateIfMissing()) {
      SetStatus(u"No savegame found");
      view_.EnableMenuEntry(Command::kExportSlot, false);
      view_.EnableMenuEntry(Command::kDeleteSlot, false);
    }
    savegame = store_.ReadAll();
  } catch (...) {
    listedSlots_ = 0;
    view_.ShowSlotRows(SlotRows{});  // no rows of a savegame that could not be read
    throw;
  }
  const std::int32_t count = SlotCountOf(savegame);
  const std::int32_t selected = std::max(1, std::min(slotNumber, count));
  // The slot is loaded from the same read as the list, not from a second one.
  const std::optional<Slot> first = count >= 1 ? std::optional(SlotAt(savegame, selected)) : std::nullopt;
  listedSlots_ = count;
  view_.ShowSlotRows(SlotRows(std::move(savegame)));
  if (first) {
    // A refresh that found no savegame greyed these out; they serve again as soon as there
    // are slots to export or delete.
    view_.EnableMenuEntry(Command::kExportSlot, true);
    view_.EnableMenuEntry(Command::kDeleteSlot, true);
    currentSlot_ = selected;
    view_.SelectSlotRow(selected - 1);
    ShowLoadedSlot(*first);
    SetStatus(u"Ready...");
  }
  return count >= 1;
}

void SlotEditor::SlotPicked() {
  Guarded([this] {
    const std::int32_t picked = view_.SelectedSlotRow() + 1;
    if (loadedSlot_ && HasUnpatchedChanges()) {
      // Loading the slot being edited anew would drop its edits; picking it again keeps them.
      if (picked == currentSlot_) return;
      bool goOn = false;
      try {
        goOn = SettleUnpatchedChanges();
      } catch (...) {
        view_.SelectSlotRow(currentSlot_ - 1);  // the patch failed: stay with the edits
        throw;
      }
      if (!goOn) {
        view_.SelectSlotRow(currentSlot_ - 1);
        return;
      }
    }
    currentSlot_ = picked;
    LoadSlot(currentSlot_);
  });
}

// ---- loading a slot ----

void SlotEditor::LoadSlot(std::int32_t aSlotIndex) {
  loadedSlot_.reset();  // a slot that cannot be read leaves none loaded
  ShowLoadedSlot(store_.ReadSlot(aSlotIndex));
}

void SlotEditor::ShowLoadedSlot(const Slot& slot) {
  loadedSlot_.reset();
  shownControls_.reset();
  // Fields the editor shows by their first byte: a stored 308 shows as car 52.
  view_.ShowMoneyText(DecimalText(slot.Money()));
  view_.SelectCarItem(slot.FirstByte(CurrentCar));
  view_.SelectRaceItem(slot.FirstByte(sw2::CurrentRace));
  for (const Level level : kAllLevels) view_.ShowUpgradeLevel(level, slot.FirstByte(LevelOffset(level)));
  const std::u16string date = slot.SavedDate();
  const std::u16string time = slot.SavedTime();
  view_.ShowBoughtCarCount(DecimalText(slot.BoughtCarCount()));
  view_.ShowMissionTicked(slot.MissionEnabled());
  ListBoughtCars(slot);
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

  // Selecting items from code raised no change event, so follow up here.
  CheckSelectedRace();
  CheckSelectedCar();
  // Taken after the follow-ups: a mission race ticks "Mission enabled", and that is no edit.
  shownControls_ = ReadControlsQuietly();
}

void SlotEditor::ShowNoSlot() {
  // Nothing can be loaded: empty boxes, not the controls' own names or values of no slot.
  loadedSlot_.reset();
  shownControls_.reset();
  boughtCars_.clear();
  view_.ShowMoneyText(u"");
  view_.SelectCarItem(-1);
  view_.SelectRaceItem(-1);
  view_.SelectDifficultyItem(-1);
  for (const Level level : kAllLevels) view_.ShowNoUpgradeLevel(level);
  view_.ShowSavedOn(u"");
  view_.ShowBoughtCars({});
  view_.ShowBoughtCarCount(u"0");
  view_.ShowMissionTicked(false);
  view_.ShowCarPicture(std::nullopt);
  informationMemo_.clear();
}

void SlotEditor::ListBoughtCars(const Slot& slot) {
  boughtCars_.clear();
  std::vector<std::u16string> entries;
  for (const std::int32_t number : slot.ListedBoughtCars()) {
    boughtCars_.push_back({sw2::GetCarLabel(carItems_, number), number});
    entries.push_back(boughtCars_.back().text);
  }
  view_.ShowBoughtCars(entries);
}

// ---- patching ----

SlotEditor::ControlValues SlotEditor::ReadControls() {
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
  for (std::size_t row = 0; row < boughtCars_.size(); ++row) {
    const BoughtCar& entry = boughtCars_[row];
    values.boughtCars.push_back(entry.loadedNumber ? *entry.loadedNumber
                                                   : ConvertedFrom([&] { return CatalogueKeyNumber(entry.text); },
                                                                   EditorBox::kBoughtCars, static_cast<int>(row)));
  }
  if (const std::u16string text = view_.RaceText(); !text.empty()) {
    values.race = ConvertedFrom([&] { return CatalogueKeyNumber(text) - 1; }, EditorBox::kRace);
  }
  values.mission = view_.MissionTicked();
  for (int i = 0; i < 6; ++i) values.levels[i] = view_.UpgradeLevel(kAllLevels[i]);
  return values;
}

std::optional<SlotEditor::ControlValues> SlotEditor::ReadControlsQuietly() {
  try {
    return ReadControls();
  } catch (const ConversionError&) {
    pointAfterError_.reset();  // no error box follows, so nothing to point at
    return std::nullopt;
  }
}

Slot SlotEditor::WithControls(Slot slot, const ControlValues& values) {
  if (values.difficulty) slot.SetDifficulty(*values.difficulty);
  slot.SetMoney(values.money);
  if (values.car) slot.SetCurrentCar(*values.car);
  slot.SetBoughtCars(values.boughtCars);
  if (values.race) slot.SetCurrentRace(*values.race);
  slot.SetMissionEnabled(values.mission);
  for (int i = 0; i < 6; ++i) slot.SetLevel(kAllLevels[i], values.levels[i]);
  return slot;
}

void SlotEditor::ChangeLoadedOrOtherSlot(std::int32_t slotNumber, const Slot& expected,
                                         const std::function<Slot(Slot)>& edit) {
  const Slot written = ChangeSlot(store_, slotNumber, expected, edit, [this] { BeforeChange(); });
  if (loadedSlot_ && slotNumber == currentSlot_) loadedSlot_ = written;
}

void SlotEditor::Patch() {
  Guarded([this] {
    if (PatchCurrentSlot()) SetStatus(u"Slot " + DecimalText(currentSlot_) + u" patched");
  });
}

bool SlotEditor::RefusedValues(const ControlValues& values) {
  // The game knows cars 0 to 52 and races 1 to 40. A value the slot was loaded with is kept as
  // it is (an empty box, an "Unknown car <..>" entry); one the player typed or picked is checked.
  const auto refuse = [this](const std::string& refusal, EditorBox box, int row) {
    dialogs_.ShowMessage(applicationTitle_, FromUtf8(refusal));
    view_.PointAtBox(box, row);
    return true;
  };
  if (values.car) {
    if (const auto refusal = CarNumberRefusal(*values.car)) return refuse(*refusal, EditorBox::kCar, -1);
  }
  if (const auto refusal = BoughtCarsRefusal(values.boughtCars.size()))
    return refuse(*refusal, EditorBox::kBoughtCars, -1);
  for (std::size_t row = 0; row < boughtCars_.size(); ++row) {
    if (boughtCars_[row].loadedNumber) continue;
    if (const auto refusal = CarNumberRefusal(values.boughtCars[row]))
      return refuse(*refusal, EditorBox::kBoughtCars, static_cast<int>(row));
  }
  if (values.race) {
    if (const auto refusal = RaceNumberRefusal(std::int64_t{*values.race} + 1))
      return refuse(*refusal, EditorBox::kRace, -1);
  }
  return false;
}

bool SlotEditor::PatchCurrentSlot() {
  if (!HasGameFolder()) return false;
  // Every value is converted before anything is written: a text that is no number stops the
  // patch with nothing written.
  const ControlValues values = ReadControls();
  if (RefusedValues(values)) return false;
  // Slot 0 (nothing loaded) or a slot that is gone fails here with the file's own texts.
  const Slot expected = loadedSlot_ ? *loadedSlot_ : store_.ReadSlot(currentSlot_);
  ChangeLoadedOrOtherSlot(currentSlot_, expected, [&](Slot record) { return WithControls(record, values); });

  CheckSelectedCar();
  CheckSelectedRace();
  if (loadedSlot_) shownControls_ = ReadControlsQuietly();
  return true;
}

// ---- edits that were not patched ----

bool SlotEditor::HasUnpatchedChanges() {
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

bool SlotEditor::SettleUnpatchedChanges() {
  if (!HasUnpatchedChanges()) return true;
  switch (dialogs_.AskPatchDiscardCancel(
      applicationTitle_, u"Slot " + DecimalText(currentSlot_) + u" has changes that are not patched yet.")) {
    case UnpatchedAnswer::kPatch:
      return PatchCurrentSlot();
    case UnpatchedAnswer::kDiscard:
      return true;
    case UnpatchedAnswer::kCancel:
      break;
  }
  return false;
}

void SlotEditor::MaximizeApo() {
  Guarded([this] {
    for (const Level level : {Level::kArmor, Level::kArmorMax, Level::kPower, Level::kPowerMax, Level::kOffense,
                              Level::kOffenseMax})
      view_.ShowUpgradeLevel(level, 30);
  });
}

}  // namespace sw2
