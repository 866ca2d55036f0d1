/*
 * Keeps a single selection that the user can move but not clear, and emits userSelected from the
 * mouse and key handlers. Each handler compares the selected row before and after the base class
 * has handled the event, so selection changes made outside them stay silent. A right click leaves
 * the selection alone and leads to the popup menu.
 */
#include "window/popup_list_box.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace sw2 {

PopupListBox::PopupListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

void PopupListBox::setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

int PopupListBox::selectedIndex() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void PopupListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The popup menu follows as a context menu event; the selection stays where it was.
    event->accept();
    return;
  }
  // Read before the base class moves the selection. With row 2 selected, a left click on row 2
  // leaves both values at 2, and only onEntry makes the signal go out.
  const int before = selectedIndex();
  QListWidget::mousePressEvent(event);
  const bool onEntry = event->button() == Qt::LeftButton && itemAt(event->position().toPoint());
  if (onEntry || selectedIndex() != before) {
    Q_EMIT userSelected();
  }
}

void PopupListBox::mouseMoveEvent(QMouseEvent* event) {
  // Dragging with the left button held moves the selection along.
  const int before = selectedIndex();
  QListWidget::mouseMoveEvent(event);
  if (selectedIndex() != before) {
    Q_EMIT userSelected();
  }
}

void PopupListBox::keyPressEvent(QKeyEvent* event) {
  const int before = selectedIndex();
  QListWidget::keyPressEvent(event);
  // A key that leaves the row as it was, such as Down on the last entry, emits nothing.
  if (selectedIndex() != before) {
    Q_EMIT userSelected();
  }
}

void PopupListBox::contextMenuEvent(QContextMenuEvent* event) {
  if (!popupMenu_) {
    event->ignore();
    return;
  }
  event->accept();
  popupMenu_->exec(event->globalPos());
}

QItemSelectionModel::SelectionFlags PopupListBox::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  if (!index.isValid()) {
    // A click below the entries would clear the selection.
    return QItemSelectionModel::NoUpdate;
  }
  QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
  // Ctrl+click on the selected entry asks for Deselect; swapped for ClearAndSelect, it leaves that
  // entry selected.
  if (command.testFlag(QItemSelectionModel::Deselect)) {
    command &= ~QItemSelectionModel::SelectionFlags(QItemSelectionModel::Deselect);
    command |= QItemSelectionModel::ClearAndSelect;
  }
  return command;
}

}  // namespace sw2
