#pragma once
// The race progress dialog without its widgets: which races of a slot are finished, group by
// group, whether the game is completed, the two shortcuts, and the slot to write when the
// dialog is accepted. A window builds its controls from the texts here, passes each tick the
// user changes to SetRaceTicked / SetGameCompleted, and after a shortcut shows RaceTicked anew.
#include <cstdint>
#include <string>
#include <vector>

#include "savegame/race_progress.h"
#include "savegame/slot.h"

namespace sw2 {

class RaceProgressForm {
 public:
  // `raceItems` are the race list's lines ("01 ..."), one per race index; `currentRace` is the
  // race index the shortcut "Finish every race before the current race" counts to.
  RaceProgressForm(const Slot& slot, std::int32_t slotNumber, const std::vector<std::u16string>& raceItems,
                   std::int32_t currentRace);

  static constexpr const char16_t* kTitle = u"Race progress";
  static constexpr const char16_t* kGameCompletedCaption = u"Game completed";
  static constexpr const char16_t* kGameCompletedTooltip = u"Every race group can be chosen and every car is offered";
  static constexpr const char16_t* kFinishBeforeCurrentCaption = u"Finish every race before the current race";
  static constexpr const char16_t* kFinishAllCaption = u"Finish all";
  static constexpr const char16_t* kOkCaption = u"OK";
  static constexpr const char16_t* kCancelCaption = u"Cancel";

  // "Slot n > name".
  const std::u16string& Heading() const { return heading_; }
  // "Group n", for group 0 to RaceGroupCount - 1.
  std::u16string GroupCaption(std::int32_t group) const;
  // The note under a group: which group its mission unlocks.
  std::u16string GroupNote(std::int32_t group) const;
  // The caption of race index `race`: its list line, or "Race n" past the list. The text as it
  // reads: a window whose captions treat "&" as a shortcut mark must double it.
  std::u16string RaceCaption(std::int32_t race) const;

  bool RaceTicked(std::int32_t race) const { return ticks_[static_cast<std::size_t>(race)]; }
  void SetRaceTicked(std::int32_t race, bool ticked) { ticks_[static_cast<std::size_t>(race)] = ticked; }
  bool GameCompleted() const { return completed_; }
  void SetGameCompleted(bool completed) { completed_ = completed; }

  // The shortcuts add ticks; they take none away.
  void FinishBeforeCurrent() { TickThrough(currentRace_); }
  void FinishAll() { TickThrough(RaceCount); }

  // The slot with the ticks applied: a race ticked now whose count was 0 gets 1, an unticked
  // race 0, an unchanged tick keeps its count; "Game completed" likewise stores 1 or 0 only
  // when its tick changed.
  Slot Result() const;

 private:
  void TickThrough(std::int32_t lastRaceNumber);

  Slot slot_;
  std::vector<std::u16string> raceItems_;
  std::int32_t currentRace_;
  std::u16string heading_;
  RaceTicks ticks_{};
  bool completed_ = false;
};

}  // namespace sw2
