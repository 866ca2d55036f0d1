#include "window/race_progress_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "savegame/race_progress.h"

namespace sw2 {

RaceProgressDialog::RaceProgressDialog(const Slot& slot, std::int32_t slotNumber,
                                       const std::vector<std::u16string>& raceItems, std::int32_t currentRace,
                                       QWidget* parent)
    : QDialog(parent), slot_(slot), currentRace_(currentRace) {
  setObjectName(QStringLiteral("RaceProgressDialog"));
  setWindowTitle(QStringLiteral("Race progress"));

  auto* heading = new QLabel(QStringLiteral("Slot %1 > %2").arg(slotNumber).arg(QString::fromStdU16String(slot.PlayerName())), this);
  heading->setObjectName(QStringLiteral("SlotHeading"));
  auto* groups = new QGridLayout;
  const RaceTicks ticks = FinishedRaces(slot);
  for (std::int32_t group = 0; group < RaceGroupCount; ++group) {
    auto* box = new QGroupBox(QStringLiteral("Group %1").arg(group + 1), this);
    auto* column = new QVBoxLayout(box);
    for (std::int32_t position = 0; position < RacesPerGroup; ++position) {
      const std::int32_t race = group * RacesPerGroup + position;
      const auto index = static_cast<std::size_t>(race);
      const QString label = index < raceItems.size() ? QString::fromStdU16String(raceItems[index])
                                                     : QStringLiteral("Race %1").arg(race + 1);
      // "&" in a race name is a letter, not a keyboard shortcut.
      auto* check = new QCheckBox(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")), box);
      check->setObjectName(QStringLiteral("RaceBox%1").arg(race + 1));
      check->setChecked(ticks[index]);
      column->addWidget(check);
      RaceBoxes.append(check);
    }
    // A won mission is what moves the player on in the race menu.
    auto* note = new QLabel(group + 1 < RaceGroupCount ? QStringLiteral("Its mission unlocks group %1").arg(group + 2)
                                                       : QStringLiteral("Its mission is the last one"),
                            box);
    note->setEnabled(false);
    column->addWidget(note);
    groups->addWidget(box, group / 5, group % 5);
  }

  GameCompletedBox = new QCheckBox(QStringLiteral("Game completed"), this);
  GameCompletedBox->setObjectName(QStringLiteral("GameCompletedBox"));
  GameCompletedBox->setChecked(slot.GameCompleted() != 0);
  GameCompletedBox->setToolTip(QStringLiteral("Every race group can be chosen and every car is offered"));

  FinishBeforeCurrentBtn = new QPushButton(QStringLiteral("Finish every race before the current race"), this);
  FinishAllBtn = new QPushButton(QStringLiteral("Finish all"), this);
  OkBtn = new QPushButton(QStringLiteral("OK"), this);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  OkBtn->setDefault(true);
  connect(FinishBeforeCurrentBtn, &QPushButton::clicked, this, [this] { TickThrough(currentRace_); });
  connect(FinishAllBtn, &QPushButton::clicked, this, [this] { TickThrough(RaceCount); });
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* shortcuts = new QHBoxLayout;
  shortcuts->addWidget(GameCompletedBox);
  shortcuts->addStretch();
  shortcuts->addWidget(FinishBeforeCurrentBtn);
  shortcuts->addWidget(FinishAllBtn);
  auto* answers = new QHBoxLayout;
  answers->addStretch();
  answers->addWidget(OkBtn);
  answers->addWidget(CancelBtn);
  auto* all = new QVBoxLayout(this);
  all->addWidget(heading);
  all->addLayout(groups);
  all->addLayout(shortcuts);
  all->addLayout(answers);
}

void RaceProgressDialog::TickThrough(std::int32_t lastRaceNumber) {
  const RaceTicks ticks = RacesFinishedThrough(lastRaceNumber);
  // Shortcuts add ticks; they take none away.
  for (std::size_t i = 0; i < ticks.size(); ++i)
    if (ticks[i]) RaceBoxes[static_cast<qsizetype>(i)]->setChecked(true);
}

Slot RaceProgressDialog::Result() const {
  Slot result = slot_;
  RaceTicks ticks{};
  for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i] = RaceBoxes[static_cast<qsizetype>(i)]->isChecked();
  SetFinishedRaces(result, ticks);
  const bool completed = GameCompletedBox->isChecked();
  if (completed != (slot_.GameCompleted() != 0)) result.SetGameCompleted(completed);
  return result;
}

}  // namespace sw2
