#pragma once
// The slot form: the boxes that show the loaded slot (money, difficulty, car and race with their
// pictures, mission, upgrades, saved date, the bought-car list), reading them back into a record
// for the patch, and the edits made in them that were not patched yet. The information memo, a
// summary of the loaded slot, is held here too.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/bought_car_list.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_view.h"
#include "savegame/savegame_store.h"
#include "savegame/slot.h"

namespace sw2 {

enum class Catalogue { kCars, kRaces };

class SlotForm {
 public:
  // Everything given must outlive the form. `title` captions its messages; `beforeChange` runs
  // just before a change is written (the run's automatic copy).
  SlotForm(EditorView& view, EditorDialogs& dialogs, const std::u16string& title, SavegameStore& store,
           std::function<void()> beforeChange);

  // ---- the car and race boxes ----
  // Gives the box its catalogue. A box given that very list before is given it again only when
  // `evenIfHeld`: the list is skipped here, once, and no window checks it again. True: shown.
  bool ShowCatalogue(Catalogue catalogue, bool evenIfHeld);
  const std::vector<std::u16string>& CarItems() const { return carItems_; }
  // The follow-ups of the car and race boxes' texts: the chosen car and its picture; the race's
  // picture, and (`tickMission`: the player chose the race) "Mission enabled" ticked for a
  // mission race.
  void FollowCar();
  void FollowRace(bool tickMission = true);
  // A bought-car entry picked: the car box selects its car and follows it.
  void ShowPickedBoughtCar();
  BoughtCarList& BoughtCars() { return boughtCars_; }

  // ---- the loaded slot ----
  // Shows `slot` as slot `slotNumber`.
  void ShowLoaded(std::int32_t slotNumber, const Slot& slot);
  // Nothing can be loaded: empty boxes, not the controls' own names or values of no slot.
  void ShowNoSlot();
  // Forgets the loaded slot, before a read that may fail.
  void Forget() { loadedSlot_.reset(); }
  bool IsLoaded() const { return loadedSlot_.has_value(); }
  // The slot the boxes show and the patch writes to (0 before any).
  std::int32_t CurrentSlot() const { return currentSlot_; }
  void SetCurrentSlot(std::int32_t slotNumber) { currentSlot_ = slotNumber; }
  std::int32_t SelectedCarNumber() const { return selectedCarNumber_; }
  const std::u16string& InformationMemo() const { return informationMemo_; }
  void MaximizeApo();

  // ---- the patch and the edits not patched ----
  // Writes the boxes into the current slot; false when a value was refused (the player is
  // told), nothing written then. Raises on a text that is no number (see TakeBoxToPointAt).
  bool Patch();
  // Whether the boxes differ from what the loaded slot showed.
  bool HasUnpatchedChanges();
  // Asks about edits not patched, if any: true to go on (patched or discarded), false to stay.
  bool SettleUnpatchedChanges();
  // Writes `edit` of slot `slotNumber`, refused when the slot is no longer `expected`; the
  // loaded slot follows when it is the one written.
  void ChangeSlot(std::int32_t slotNumber, const Slot& expected, const std::function<Slot(Slot)>& edit);
  // The box whose text was no number in the last failure, to point at once the error is shown.
  std::optional<std::pair<EditorBox, int>> TakeBoxToPointAt() { return std::exchange(pointAfterError_, std::nullopt); }

 private:
  // What the boxes say, converted the editor's way; a box that is empty where a choice is
  // expected (car, race, difficulty) has no value and leaves the slot's own.
  struct ControlValues {
    std::optional<std::int32_t> difficulty;
    std::int32_t money = 0;
    std::optional<std::int32_t> car;
    std::vector<std::int32_t> boughtCars;
    std::optional<std::int32_t> race;
    bool mission = false;
    std::int32_t levels[6] = {};  // in kAllLevels order
  };

  std::int32_t ConvertedFrom(const std::function<std::int32_t()>& convert, EditorBox box, int row = -1);
  ControlValues ReadControls();
  std::optional<ControlValues> ReadControlsQuietly();
  static Slot WithControls(Slot slot, const ControlValues& values);
  bool RefusedValues(const ControlValues& values);

  EditorView& view_;
  EditorDialogs& dialogs_;
  const std::u16string& title_;
  SavegameStore& store_;
  std::function<void()> beforeChange_;
  BoughtCarList boughtCars_{view_};
  std::vector<std::u16string> carItems_;
  std::vector<std::u16string> raceItems_;
  std::int32_t currentSlot_ = 0;
  std::int32_t selectedCarNumber_ = 0;
  std::u16string informationMemo_;
  // The record of the current slot as it was loaded (or last written by the editor).
  std::optional<Slot> loadedSlot_;
  // What the boxes said right after the slot was loaded or patched; compared through
  // WithControls(*loadedSlot_, ...), so that a write of another field of the slot (race
  // progress) does not look like an edit.
  std::optional<ControlValues> shownControls_;
  std::optional<std::pair<EditorBox, int>> pointAfterError_;
};

}  // namespace sw2
