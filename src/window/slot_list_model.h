#pragma once
// The rows of the slot list, as the editor's SlotRows makes them from the savegame's bytes when
// the view asks for one: a game saved a thousand times lists at once.
#include <QAbstractListModel>
#include <QColor>

#include "editor/slot_rows.h"

namespace sw2 {

class SlotListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  // One row per row of `rows`: its text, the newest save in bold, a record the game skips in
  // `skippedColour`, and its tooltip.
  void setRows(SlotRows rows, QColor skippedColour);
  void clear();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The checks of a list without a tree: the view asks for rows often.
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  SlotRows rows_;
  QColor skippedColour_;
};

}  // namespace sw2
