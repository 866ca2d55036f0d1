#include "window/slot_list.h"

#include "window/slot_list_model.h"

namespace sw2 {

SlotList::SlotList(QWidget* parent) : PopupList(parent), model_(new SlotListModel(this)) {
  setModel(model_);
  // Every row is one line of text: a game saved a thousand times lists without measuring each.
  setUniformItemSizes(true);
}

void SlotList::showSlots(SlotRows rows) {
  model_->setRows(std::move(rows), palette().color(QPalette::Disabled, QPalette::Text));
  selectionModel()->clear();
}

void SlotList::clear() { model_->clear(); }

void SlotList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

int SlotList::count() const { return model_->rowCount(); }

void SlotList::setCurrentRow(int row) {
  if (row < 0 || row >= count()) {
    selectionModel()->clear();
    return;
  }
  selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
}

}  // namespace sw2
