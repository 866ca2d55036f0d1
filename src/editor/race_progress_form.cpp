/*
 * Holds the dialog's state as a private slot copy plus separate race ticks and a completed flag.
 * Edits and shortcuts touch the ticks and the flag, and Result merges them into a fresh copy, so
 * dropping the form discards the edits.
 */
#include "editor/race_progress_form.h"

#include "util/utils.h"

namespace sw2 {
namespace {

std::u16string Decimal(std::int64_t number) { return FromUtf8(std::to_string(number)); }

}  // namespace

RaceProgressForm::RaceProgressForm(const Slot& slot, std::int32_t slotNumber,
                                   const std::vector<std::u16string>& raceItems, std::int32_t currentRace)
    : slot_(slot),
      raceItems_(raceItems),
      currentRace_(currentRace),
      heading_(u"Slot " + Decimal(slotNumber) + u" > " + slot.PlayerName()),
      ticks_(FinishedRaces(slot)),
      completed_(slot.GameCompleted() != 0) {}

std::u16string RaceProgressForm::GroupCaption(std::int32_t group) const { return u"Group " + Decimal(group + 1); }

// Groups count from 0, so the next group's shown number is group + 2: group 0 says "unlocks group
// 2".
std::u16string RaceProgressForm::GroupNote(std::int32_t group) const {
  // A won mission is what moves the player on in the race menu.
  if (group + 1 < RaceGroupCount) return u"Its mission unlocks group " + Decimal(group + 2);
  return u"Its mission is the last one";
}

std::u16string RaceProgressForm::RaceCaption(std::int32_t race) const {
  // A negative race turns into a huge index here and so takes the fallback text as well.
  const auto index = static_cast<std::size_t>(race);
  return index < raceItems_.size() ? raceItems_[index] : u"Race " + Decimal(race + 1);
}

void RaceProgressForm::TickThrough(std::int32_t lastRaceNumber) {
  const RaceTicks ticks = RacesFinishedThrough(lastRaceNumber);
  for (std::size_t i = 0; i < ticks.size(); ++i)
    if (ticks[i]) ticks_[i] = true;
}

Slot RaceProgressForm::Result() const {
  Slot result = slot_;
  SetFinishedRaces(result, ticks_);
  // Compared as yes or no, so a stored non-zero value other than 1 survives while the tick stays
  // on.
  if (completed_ != (slot_.GameCompleted() != 0)) result.SetGameCompleted(completed_);
  return result;
}

}  // namespace sw2
