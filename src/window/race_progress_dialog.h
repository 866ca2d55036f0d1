#pragma once
// "Race progress": which races of a slot are finished, group by group, and whether the game is
// completed. The dialog edits a copy of the slot; the window writes Result() when it is
// accepted and nothing when it is cancelled.
#include <QDialog>
#include <QList>
#include <string>
#include <vector>

#include "savegame/slot.h"

class QCheckBox;
class QPushButton;

namespace sw2 {

class RaceProgressDialog : public QDialog {
  Q_OBJECT

 public:
  // `raceItems` are the race list's lines ("01 ..."), one per race index; `currentRace` is the
  // race index the shortcut "Finish every race before the current race" counts to.
  RaceProgressDialog(const Slot& slot, std::int32_t slotNumber, const std::vector<std::u16string>& raceItems,
                     std::int32_t currentRace, QWidget* parent = nullptr);

  // The slot with the ticks applied: a race ticked now whose count was 0 gets 1, an unticked
  // race 0, an unchanged tick keeps its count; "Game completed" likewise stores 1 or 0 only
  // when its tick changed.
  Slot Result() const;

  QList<QCheckBox*> RaceBoxes;  // index = race index
  QCheckBox* GameCompletedBox = nullptr;
  QPushButton* FinishBeforeCurrentBtn = nullptr;
  QPushButton* FinishAllBtn = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void TickThrough(std::int32_t lastRaceNumber);

  Slot slot_;
  std::int32_t currentRace_;
};

}  // namespace sw2
