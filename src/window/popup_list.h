#pragma once
// The behaviour the editor's lists share, over any list view: single selection, a popup
// menu on the right click that acts on the entry selected before it, and a hook that hears
// only about selections the user made.
#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include "window/focus_frame.h"

namespace sw2 {

template <class View>
class PopupList : public View {
 public:
  explicit PopupList(QWidget* parent = nullptr) : View(parent) {
    this->setSelectionMode(QAbstractItemView::SingleSelection);
    this->setContextMenuPolicy(Qt::DefaultContextMenu);
  }

  // The menu a right click (or the menu key) opens at the cursor; null opens none. The
  // list does not own it.
  void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

  // Opens the popup menu from the keyboard: below the selected entry, or at the top of the list
  // when none is selected. The menu acts on the entry selected.
  void openPopupMenu() {
    if (!popupMenu_) return;
    popupMenu_->exec(this->viewport()->mapToGlobal(KeyboardMenuPoint()));
  }

  // The selected row, or -1 when none is.
  int selectedIndex() const {
    const QModelIndexList rows = this->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
  }

 protected:
  // The user selected an entry: a left click on an entry (also on the one already selected),
  // or a key that moved the selection. Never called for changes the program makes to the
  // entries or the selection.
  virtual void userMadeSelection() = 0;

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::RightButton) {
      // The popup menu follows as a context menu event; the selection stays where it was.
      event->accept();
      return;
    }
    const int before = selectedIndex();
    View::mousePressEvent(event);
    const bool onEntry = event->button() == Qt::LeftButton && this->indexAt(event->position().toPoint()).isValid();
    if (onEntry || selectedIndex() != before) userMadeSelection();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    // Dragging with the left button held moves the selection along.
    const int before = selectedIndex();
    View::mouseMoveEvent(event);
    if (selectedIndex() != before) userMadeSelection();
  }

  // The list with the keyboard focus shows a plain frame inside its edge.
  void paintEvent(QPaintEvent* event) override {
    View::paintEvent(event);
    if (this->hasFocus()) DrawFocusFrame(*this->viewport(), this->viewport()->rect(), this->palette());
  }
  void focusInEvent(QFocusEvent* event) override {
    View::focusInEvent(event);
    this->viewport()->update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    View::focusOutEvent(event);
    this->viewport()->update();
  }

  void keyPressEvent(QKeyEvent* event) override {
    const int before = selectedIndex();
    View::keyPressEvent(event);
    if (selectedIndex() != before) userMadeSelection();
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    if (!popupMenu_) {
      event->ignore();
      return;
    }
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
      openPopupMenu();
      return;
    }
    popupMenu_->exec(event->globalPos());
  }

  // A Ctrl+click, Ctrl+Space or a click below the entries would clear the selection; the
  // user can only move it here.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override {
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;  // a click below the entries
    QItemSelectionModel::SelectionFlags command = View::selectionCommand(index, event);
    if (command.testFlag(QItemSelectionModel::Deselect)) {
      command &= ~QItemSelectionModel::SelectionFlags(QItemSelectionModel::Deselect);
      command |= QItemSelectionModel::ClearAndSelect;
    }
    return command;
  }

 private:
  QPoint KeyboardMenuPoint() const {
    const int row = selectedIndex();
    if (row < 0) return QPoint(0, 0);
    const QRect entry = this->visualRect(this->model()->index(row, 0));
    return entry.isValid() ? entry.bottomLeft() : QPoint(0, 0);
  }

  QPointer<QMenu> popupMenu_;
};

}  // namespace sw2
