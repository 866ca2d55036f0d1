#pragma once
// The list of the savegame's slots, one row per record (see SlotListModel), with the popup
// menu and selection behaviour of the editor's lists.
#include <QListView>

#include "editor/slot_rows.h"
#include "window/popup_list.h"

namespace sw2 {

class SlotListModel;

class SlotList : public PopupList<QListView> {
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
  // Repaints the rows whose texts changed without laying the whole list out again: every row
  // is one line of the same height, and its width is the list's own unless a text is wider
  // than the list (then the list is scrolled sideways as far as it was laid out for; a change of
  // the number of rows lays it out anew). Laying out a thousand rows for one changed row cost
  // more than reading the savegame.
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

 private:
  SlotListModel* model_;
};

}  // namespace sw2
