#pragma once
// The rows of the slot list, made from the savegame's bytes as the view asks for them: a
// game saved a thousand times lists at once, without a thousand rows built up front.
#include <QAbstractListModel>
#include <QColor>

#include "savegame/savegame_store.h"

namespace sw2 {

class SlotListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  // One row per whole record of `savegame`: "Slot n > name", the newest save (the last
  // record, the one the game's "load the most recent game" takes) in bold, records without
  // the game's mark in `skippedColour`; every row's tooltip tells when it was saved.
  void setSavegame(SavegameBytes savegame, QColor skippedColour);
  void clear();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  SavegameBytes savegame_;
  std::int32_t count_ = 0;
  QColor skippedColour_;
};

}  // namespace sw2
