// The car and race boxes, the bought-car list commands (which change the list on screen
// only), and the player rename, which writes the new name into the savegame at once.
#include <algorithm>

#include "catalogue/catalogue.h"
#include "editor/display_text.h"
#include "editor/slot_editor.h"
#include "platform/errors.h"
#include "savegame/slot_edits.h"

namespace sw2 {
namespace {

// The list control's own order: letter case not significant.
bool BeforeIgnoringCase(const std::u16string& a, const std::u16string& b) {
  const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char16_t x, char16_t y) { return fold(x) < fold(y); });
}

}  // namespace

// ---- the car and race boxes ----

bool SlotEditor::RefreshCombo(const std::u16string& TypeIn) {
  ShowCatalogueList(TypeIn, true);
  return true;
}

bool SlotEditor::ShowCatalogueList(const std::u16string& TypeIn, bool evenIfHeld) {
  // Read once: every load gives the same items.
  static const std::vector<std::u16string> cars = LoadCatalogue("Cars");
  static const std::vector<std::u16string> races = LoadCatalogue("Races");
  // The same lists again are not copied again: a refresh of a large savegame should cost little more than its read.
  bool shown = false;
  if (TypeIn == u"cars" && (evenIfHeld || carItems_ != cars)) {
    if (carItems_ != cars) carItems_ = cars;
    view_.ShowCarItems(carItems_);
    shown = true;
  }
  if (TypeIn == u"races" && (evenIfHeld || raceItems_ != races)) {
    if (raceItems_ != races) raceItems_ = races;
    view_.ShowRaceItems(raceItems_);
    shown = true;
  }
  return shown;
}

std::u16string SlotEditor::GetCarLabel(std::int32_t aCarIndex) const { return sw2::GetCarLabel(carItems_, aCarIndex); }

std::u16string SlotEditor::GetCarLabel(const std::u16string& aCarIndex) const {
  return sw2::GetCarLabel(carItems_, aCarIndex);
}

void SlotEditor::CheckSelectedCar() {
  const auto followUp = FollowSelectedCar(view_.CarText(), view_.SelectedCarItem());
  if (!followUp) return;
  selectedCarNumber_ = followUp->number;
  view_.ShowCarPicture(followUp->pictureName);
}

void SlotEditor::CheckSelectedRace() {
  const auto followUp = FollowSelectedRace(view_.RaceText());
  if (!followUp) return;
  // A race that is no mission never unticks the box.
  if (followUp->tickMission) view_.ShowMissionTicked(true);
  view_.ShowRacePicture(followUp->pictureName);
}

void SlotEditor::CarTextChanged() {
  Guarded([this] {
    CheckSelectedCar();
    view_.FocusBox(EditorBox::kCar);
  });
}

void SlotEditor::RaceTextChanged() {
  Guarded([this] { CheckSelectedRace(); });
}

// ---- the bought-car list ----

void SlotEditor::UpdateBoughtCarsCount() { view_.ShowBoughtCarCount(DecimalText(static_cast<std::int64_t>(boughtCars_.size()))); }

void SlotEditor::AddCurrentCarToOwned() {
  Guarded([this] {
    // Whatever the car box shows is added, a typed or empty text included.
    boughtCars_.push_back({view_.CarText(), std::nullopt});
    view_.AppendBoughtCar(boughtCars_.back().text);
    UpdateBoughtCarsCount();
  });
}

void SlotEditor::GiveAllCars() {
  Guarded([this] {
    boughtCars_.clear();
    for (const std::u16string& item : carItems_) boughtCars_.push_back({item, std::nullopt});
    view_.ShowBoughtCars(carItems_);
    UpdateBoughtCarsCount();
  });
}

void SlotEditor::ResetToEagleOnly() {
  Guarded([this] {
    boughtCars_.assign(1, {carItems_.empty() ? std::u16string() : carItems_.front(), std::nullopt});
    view_.ShowBoughtCars({boughtCars_.front().text});
    UpdateBoughtCarsCount();
  });
}

void SlotEditor::RemoveCurrentCar() {
  Guarded([this] {
    const int selected = view_.SelectedBoughtCar();
    if (selected >= 0 && static_cast<std::size_t>(selected) < boughtCars_.size()) {
      boughtCars_.erase(boughtCars_.begin() + selected);
      view_.RemoveBoughtCar(selected);
    }
    UpdateBoughtCarsCount();
  });
}

void SlotEditor::SortCars() {
  Guarded([this] {
    // The entries themselves move, so each keeps the car number it was loaded with.
    std::stable_sort(boughtCars_.begin(), boughtCars_.end(),
                     [](const BoughtCar& a, const BoughtCar& b) { return BeforeIgnoringCase(a.text, b.text); });
    std::vector<std::u16string> entries;
    for (const BoughtCar& entry : boughtCars_) entries.push_back(entry.text);
    view_.ShowBoughtCars(entries);
  });
}

void SlotEditor::BoughtCarPicked() {
  Guarded([this] {
    const int selected = view_.SelectedBoughtCar();
    if (selected < 0 || static_cast<std::size_t>(selected) >= boughtCars_.size()) throw ListIndexError(selected);
    const std::int32_t number = CatalogueKeyNumber(boughtCars_[static_cast<std::size_t>(selected)].text);
    view_.SelectCarItem(number);
    CheckSelectedCar();
    view_.FocusBox(EditorBox::kCar);
    view_.FocusBox(EditorBox::kBoughtCars);
  });
}

// ---- the player rename ----

void SlotEditor::RenamePlayer() {
  Guarded([this] {
    if (!HasGameFolder() || !SlotSelected()) return;
    // A rename ends by loading the slot anew: edits of the slot shown are settled before anything else.
    if (!SettleUnpatchedChanges()) return;
    currentSlot_ = view_.SelectedSlotRow() + 1;
    const std::int32_t slot = currentSlot_;
    // The box opens with the name the slot has; after a refusal, with what the player typed.
    std::u16string typed = PlayerNameText(store_.ReadSlot(slot));
    std::u16string name;
    for (;;) {
      const auto answer = dialogs_.InputBox(u"Enter new name for player (11ch max)", u"Player Name:", typed);
      if (!answer) return;
      typed = *answer;
      // Blanks and control characters (codes 32 and below) are dropped at both ends.
      name = TrimPlayerName(typed);
      // Too long, empty, or a letter the game's code page lacks: nothing is written.
      const auto refusal = StorablePlayerNameRefusal(name);
      if (!refusal) break;
      dialogs_.ShowMessage(applicationTitle_, FromUtf8(*refusal));
    }
    ChangeLoadedOrOtherSlot(slot, store_.ReadSlot(slot), [&](Slot record) {
      StorePlayerName(record, name);
      return record;
    });
    RefreshSlotsSelecting(slot);
  });
}

}  // namespace sw2
