#pragma once
// The list of the savegame's slots, one row per record (see SlotListModel), with the popup
// menu and selection behaviour of the editor's lists.
//
// A table of one column without headers, not a QListView: a list view lays out every row
// whenever its rows change or one is selected (a hundred thousand rows of a long career cost
// more than reading the savegame), where a table of rows of one fixed height places a row by
// arithmetic.
#include <QTableView>

#include "editor/slot_rows.h"
#include "window/popup_list.h"

namespace sw2 {

class SlotListModel;

class SlotList : public PopupList<QTableView> {
  Q_OBJECT

 public:
  explicit SlotList(QWidget* parent = nullptr);

  // Lists `rows`; nothing is selected afterwards.
  void showSlots(SlotRows rows);
  void clear();
  int count() const;
  // Selects row `row` and makes it current, or selects nothing for -1; no userSelected.
  void setCurrentRow(int row);

 Q_SIGNALS:
  // The user selected a slot; never emitted for changes the program makes.
  void userSelected();

 protected:
  void userMadeSelection() override { Q_EMIT userSelected(); }
  // Home and End go to the first and the last row, as in any list (a table's go to the first
  // and last column of the row).
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void changeEvent(QEvent* event) override;

 private:
  // Every row is one line of the list's font.
  void FitRowHeight();

  SlotListModel* model_;
};

}  // namespace sw2
