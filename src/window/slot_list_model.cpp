#include "window/slot_list_model.h"

#include <QFont>
#include <utility>

namespace sw2 {

void SlotListModel::setRows(SlotRows rows, QColor skippedColour) {
  if (rows.Count() == rows_.Count() && skippedColour == skippedColour_) {
    // As many rows as before: only the rows that show differently change, and the view lays
    // out nothing when none does (the common refresh of a savegame nobody touched).
    const auto [first, last] = RowsShowingDifferently(rows_, rows);
    rows_ = std::move(rows);
    if (first <= last) Q_EMIT dataChanged(index(first), index(last));
    return;
  }
  beginResetModel();
  rows_ = std::move(rows);
  skippedColour_ = skippedColour;
  endResetModel();
}

void SlotListModel::clear() { setRows(SlotRows{}, skippedColour_); }

QModelIndex SlotListModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || column != 0 || row < 0 || row >= rows_.Count()) return {};
  return createIndex(row, column);
}

int SlotListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.Count(); }

QVariant SlotListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.Count()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdU16String(rows_.Row(index.row()).text);
    case Qt::FontRole:
      if (!rows_.Newest(index.row())) return {};
      {
        // Only the weight is set: the view's own font supplies the rest.
        QFont bold;
        bold.setBold(true);
        return bold;
      }
    case Qt::ForegroundRole:
      // The game refuses a record without its mark; the editor still lets the player mend it.
      if (!rows_.Skipped(index.row())) return {};
      return skippedColour_;
    case Qt::ToolTipRole:
      return QString::fromStdU16String(rows_.Row(index.row()).tooltip);
    default:
      return {};
  }
}

}  // namespace sw2
