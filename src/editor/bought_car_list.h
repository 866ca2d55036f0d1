#pragma once
// The bought-car list of the loaded slot and its commands, which change the list on screen
// only (the patch writes it), with the count label beside it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_view.h"
#include "savegame/slot.h"

namespace sw2 {

class BoughtCarList {
 public:
  // `view` must outlive the list.
  explicit BoughtCarList(EditorView& view) : view_(view) {}

  // The slot's bought cars, labelled from `carItems`; the count label shows the stored count.
  void ShowFromSlot(const Slot& slot, const std::vector<std::u16string>& carItems);
  // No entries, the count "0" (no slot could be loaded).
  void ShowNone();

  // ---- the commands ----
  // Appends `text` as it is (whatever the car box shows, a typed or empty text included).
  void Add(const std::u16string& text);
  // The list becomes `entries` (every car; or the first, eagle only).
  void Replace(const std::vector<std::u16string>& entries);
  // Removes the selected entry; none selected: nothing.
  void RemoveSelected();
  // Sorts the entries once, letter case not significant, each keeping the car it was loaded with.
  void Sort();
  // The car number of the selected entry's key; raises the list's index error when none is
  // selected, or the conversion error.
  std::int32_t SelectedKeyNumber() const;

  // ---- what the patch writes ----
  std::size_t Count() const { return entries_.size(); }
  const std::u16string& Text(std::size_t row) const { return entries_[row].text; }
  // The car number an entry listed from the slot was loaded with: such an entry, an "Unknown
  // car <..>" one too, is written back unchanged. None for an entry added since.
  std::optional<std::int32_t> LoadedNumber(std::size_t row) const { return entries_[row].loadedNumber; }

 private:
  struct Entry {
    std::u16string text;
    std::optional<std::int32_t> loadedNumber;
  };
  void ShowEntries();
  void ShowCount();

  EditorView& view_;
  std::vector<Entry> entries_;
};

}  // namespace sw2
