/*
 * Keeps the bought-car entries and the view's list in step, row for row, so that the row selected
 * in the view can index entries_. Entries loaded from a slot carry their car number, while those
 * from Add and Replace have none. Loading shows the slot's stored count; adding, replacing and
 * removing show the number of rows instead.
 */
#include "editor/bought_car_list.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "editor/display_text.h"
#include "platform/errors.h"

namespace sw2 {
namespace {

// The list control's own order: letter case not significant.
bool BeforeIgnoringCase(const std::u16string& a, const std::u16string& b) {
  // Folds A to Z alone ('A', 65, becomes 'a', 97); other characters compare by their code unit.
  const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char16_t x, char16_t y) { return fold(x) < fold(y); });
}

}  // namespace

void BoughtCarList::ShowFromSlot(const Slot& slot, const std::vector<std::u16string>& carItems) {
  entries_.clear();
  for (const std::int32_t number : slot.ListedBoughtCars()) entries_.push_back({GetCarLabel(carItems, number), number});
  ShowEntries();
  // The stored count, also where the list shows fewer (at most 60 are listed).
  view_.ShowBoughtCarCount(DecimalText(slot.BoughtCarCount()));
}

void BoughtCarList::ShowNone() {
  entries_.clear();
  view_.ShowBoughtCars({});
  view_.ShowBoughtCarCount(u"0");
}

void BoughtCarList::Add(const std::u16string& text) {
  entries_.push_back({text, std::nullopt});
  view_.AppendBoughtCar(text);
  ShowCount();
}

void BoughtCarList::Replace(const std::vector<std::u16string>& entries) {
  entries_.clear();
  for (const std::u16string& text : entries) entries_.push_back({text, std::nullopt});
  view_.ShowBoughtCars(entries);
  ShowCount();
}

void BoughtCarList::RemoveSelected() {
  const int selected = view_.SelectedBoughtCar();
  // A negative row means no selection; the upper bound keeps erase inside entries_.
  if (selected >= 0 && static_cast<std::size_t>(selected) < entries_.size()) {
    entries_.erase(entries_.begin() + selected);
    view_.RemoveBoughtCar(selected);
  }
  ShowCount();
}

void BoughtCarList::Sort() {
  // The entries themselves move, so each keeps the car number it was loaded with.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return BeforeIgnoringCase(a.text, b.text); });
  // The number of rows is unchanged, so the count label is left alone and may still show the
  // stored count.
  ShowEntries();
}

std::int32_t BoughtCarList::SelectedKeyNumber() const {
  const int selected = view_.SelectedBoughtCar();
  if (selected < 0 || static_cast<std::size_t>(selected) >= entries_.size()) throw ListIndexError(selected);
  // Read from the text, not from loadedNumber, so that entries added since loading work too.
  return CatalogueKeyNumber(entries_[static_cast<std::size_t>(selected)].text);
}

void BoughtCarList::ShowEntries() {
  std::vector<std::u16string> texts;
  texts.reserve(entries_.size());
  for (const Entry& entry : entries_) texts.push_back(entry.text);
  view_.ShowBoughtCars(texts);
}

void BoughtCarList::ShowCount() { view_.ShowBoughtCarCount(DecimalText(static_cast<std::int64_t>(entries_.size()))); }

}  // namespace sw2
