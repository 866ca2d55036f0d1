#include "window/slot_list_model.h"

#include <QFont>
#include <cstring>
#include <utility>

#include "savegame/slot.h"
#include "savegame/slot_record.h"

namespace sw2 {
namespace {

// Whether record `row` of `a` and of `b` show alike: the mark, the name, the date and the time.
bool ShowAlike(const SavegameBytes& a, const SavegameBytes& b, std::int32_t row) {
  const std::size_t record = static_cast<std::size_t>(row) * SlotRecordSize;
  const auto same = [&](std::int32_t offset, std::int32_t length) {
    return std::memcmp(a.data() + record + offset, b.data() + record + offset, static_cast<std::size_t>(length)) == 0;
  };
  return same(GameMark, 4) && same(PlayerName, PlayerNameLength) && same(SavedDate, SavedDateLength) &&
         same(SavedTime, SavedTimeLength);
}

// The first and last of the first `count` rows that show differently in `a` and `b`; first >
// last when none does.
std::pair<int, int> ChangedRows(const SavegameBytes& a, const SavegameBytes& b, std::int32_t count) {
  int first = 0;
  while (first < count && ShowAlike(a, b, first)) ++first;
  int last = count - 1;
  while (last > first && ShowAlike(a, b, last)) --last;
  return {first, last};
}

}  // namespace

void SlotListModel::setSavegame(SavegameBytes savegame, QColor skippedColour) {
  const std::int32_t count = SlotCountOf(savegame);
  if (count == count_ && skippedColour == skippedColour_) {
    // As many rows as before: only the rows that show differently change, and the view lays
    // out nothing when none does (the common refresh of a savegame nobody touched).
    const auto [first, last] = ChangedRows(savegame_, savegame, count);
    savegame_ = std::move(savegame);
    if (first <= last) Q_EMIT dataChanged(index(first), index(last));
    return;
  }
  beginResetModel();
  savegame_ = std::move(savegame);
  count_ = count;
  skippedColour_ = skippedColour;
  endResetModel();
}

void SlotListModel::clear() { setSavegame({}, skippedColour_); }

int SlotListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

QVariant SlotListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count_) return {};
  const std::int32_t number = index.row() + 1;
  const bool newest = number == count_;
  switch (role) {
    case Qt::DisplayRole:
      return QStringLiteral("Slot %1 > %2").arg(number).arg(QString::fromStdU16String(SlotAt(savegame_, number).PlayerName()));
    case Qt::FontRole:
      if (!newest) return {};
      {
        // Only the weight is set: the view's own font supplies the rest.
        QFont bold;
        bold.setBold(true);
        return bold;
      }
    case Qt::ForegroundRole:
      // The game refuses a record without its mark; the editor still lets the player mend it.
      if (SlotAt(savegame_, number).HasGameMark()) return {};
      return skippedColour_;
    case Qt::ToolTipRole: {
      const Slot slot = SlotAt(savegame_, number);
      QString tip = QStringLiteral("Saved on %1 %2")
                        .arg(QString::fromStdU16String(slot.SavedDate()), QString::fromStdU16String(slot.SavedTime()));
      if (newest) tip += QStringLiteral("\nThe newest save: the game's \"load the most recent game\" takes it.");
      if (!slot.HasGameMark()) {
        tip += QStringLiteral("\nThe game skips this slot: its first four bytes are not the game's mark.");
      }
      return tip;
    }
    default:
      return {};
  }
}

}  // namespace sw2
