#pragma once
// A list of single-selection entries with a popup menu. The menu's commands act on the
// entry selected before the right click, and the window hears only about selections the
// user made.
#include <QListWidget>
#include <QPointer>

class QMenu;

namespace sw2 {

class PopupListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit PopupListBox(QWidget* parent = nullptr);

  // The menu a right click (or the menu key) opens at the cursor; null opens none. The
  // list does not own it.
  void setPopupMenu(QMenu* menu);

  // The selected row, or -1 when none is.
  int selectedIndex() const;

 Q_SIGNALS:
  // The user selected an entry: a left click on an entry (also on the one already
  // selected), or a key that moved the selection. Never emitted for changes the program
  // makes to the entries or the selection.
  void userSelected();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

  // A Ctrl+click, Ctrl+Space or a click below the entries would clear the selection; the
  // user can only move it here.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;

 private:
  QPointer<QMenu> popupMenu_;
};

}  // namespace sw2
