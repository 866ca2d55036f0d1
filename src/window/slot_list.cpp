/*
 * Sets a table view up to look and move like a plain list, with SlotListModel supplying the rows.
 * The row height is measured once from the font and given to the header as a fixed size, and is
 * measured again only when the font changes.
 */
#include "window/slot_list.h"

#include <QEvent>
#include <QHeaderView>

#include "window/slot_list_model.h"

namespace sw2 {

SlotList::SlotList(QWidget* parent) : PopupList(parent), model_(new SlotListModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(false);
  setWordWrap(false);
  setTabKeyNavigation(false);  // Tab leaves the list, as it leaves any list
  setCornerButtonEnabled(false);
  horizontalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The style's minimum section size could otherwise keep rows taller than FitRowHeight asks for.
  verticalHeader()->setMinimumSectionSize(1);
  FitRowHeight();
}

void SlotList::showSlots(SlotRows rows) {
  model_->setRows(std::move(rows), palette().color(QPalette::Disabled, QPalette::Text));
  // The model keeps the view's selection when the number of rows stays the same, so it is cleared
  // explicitly.
  selectionModel()->clear();
}

void SlotList::clear() { model_->clear(); }

int SlotList::count() const { return model_->rowCount(); }

void SlotList::setCurrentRow(int row) {
  if (row < 0 || row >= count()) {
    selectionModel()->clear();
    return;
  }
  selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
}

QModelIndex SlotList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  // With Ctrl, a table view's Home and End move between rows.
  if (cursorAction == MoveHome || cursorAction == MoveEnd) modifiers |= Qt::ControlModifier;
  return QTableView::moveCursor(cursorAction, modifiers);
}

void SlotList::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitRowHeight();
}

void SlotList::FitRowHeight() {
  // The height a list gives a line of text: the font's, and the item's margins above and below.
  QStyleOptionViewItem option;
  // Takes the view's current font; the sample text only serves to measure a height.
  initViewItemOption(&option);
  option.text = QStringLiteral("Slot 1");
  option.features |= QStyleOptionViewItem::HasDisplay;
  const int height = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
  verticalHeader()->setDefaultSectionSize(height);
}

}  // namespace sw2
