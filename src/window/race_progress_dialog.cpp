/*
 * Builds a box per race group in a scroll area and keeps the tick boxes and the form in step. A
 * box the user toggles writes straight to the form; the two shortcut buttons change the form
 * first, and ShowTicks then copies its ticks back to the boxes. FitGroupsInto can be called again
 * at any time to lay the same group boxes out anew for another width. The form is held by
 * reference, so it has to outlive the dialog.
 */
#include "window/race_progress_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace sw2 {
namespace {

QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

// A scroll area that asks for room for all of its content; given less, it scrolls.
class WholeScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // QScrollArea caps its own hint at a size based on the font, so the content's hint is used
  // instead. The width of the vertical bar is added even when no bar shows; without it, a bar that
  // appears would take its width from the groups.
  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
  }
};

}  // namespace

RaceProgressDialog::RaceProgressDialog(RaceProgressForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("RaceProgressDialog"));
  setWindowTitle(Text(RaceProgressForm::kTitle));

  auto* heading = new QLabel(Text(form.Heading()), this);
  heading->setObjectName(QStringLiteral("SlotHeading"));
  // The groups scroll inside the dialog when the screen is too small for all of them.
  auto* groupsArea = new WholeScrollArea(this);
  groupsArea_ = groupsArea;
  groupsArea->setObjectName(QStringLiteral("GroupsArea"));
  groupsArea->setWidgetResizable(true);
  groupsArea->setFrameShape(QFrame::NoFrame);
  // The area itself is no Tab stop: Tab goes from box to box, and the area scrolls to the one
  // with the focus.
  groupsArea->setFocusPolicy(Qt::NoFocus);
  auto* groupsPanel = new QWidget(groupsArea);
  groups_ = new QGridLayout(groupsPanel);
  groups_->setContentsMargins(0, 0, 0, 0);
  // Races are numbered straight through the groups, and the boxes are appended in that order,
  // which makes a box's place in RaceBoxes its race index. Object names count from one: race 0 is
  // "RaceBox1".
  for (std::int32_t group = 0; group < RaceGroupCount; ++group) {
    auto* box = new QGroupBox(Text(form.GroupCaption(group)), groupsPanel);
    auto* column = new QVBoxLayout(box);
    for (std::int32_t position = 0; position < RacesPerGroup; ++position) {
      const std::int32_t race = group * RacesPerGroup + position;
      // "&" in a race name is a letter, not a keyboard shortcut.
      auto* check = new QCheckBox(Text(form.RaceCaption(race)).replace(QLatin1Char('&'), QStringLiteral("&&")), box);
      check->setObjectName(QStringLiteral("RaceBox%1").arg(race + 1));
      // Set before the connection below, so showing the form's tick does not write it back to the
      // form.
      check->setChecked(form.RaceTicked(race));
      connect(check, &QCheckBox::toggled, this, [this, race](bool ticked) { form_.SetRaceTicked(race, ticked); });
      column->addWidget(check);
      RaceBoxes.append(check);
    }
    auto* note = new QLabel(Text(form.GroupNote(group)), box);
    note->setEnabled(false);
    column->addWidget(note);
    groupBoxes_.append(box);
  }
  // The dialog has no layout yet, so this only places the boxes in five columns.
  FitGroupsInto(QWIDGETSIZE_MAX);

  GameCompletedBox = new QCheckBox(Text(RaceProgressForm::kGameCompletedCaption), this);
  GameCompletedBox->setObjectName(QStringLiteral("GameCompletedBox"));
  GameCompletedBox->setChecked(form.GameCompleted());
  GameCompletedBox->setToolTip(Text(RaceProgressForm::kGameCompletedTooltip));
  connect(GameCompletedBox, &QCheckBox::toggled, this, [this](bool ticked) { form_.SetGameCompleted(ticked); });

  FinishBeforeCurrentBtn = new QPushButton(Text(RaceProgressForm::kFinishBeforeCurrentCaption), this);
  FinishAllBtn = new QPushButton(Text(RaceProgressForm::kFinishAllCaption), this);
  OkBtn = new QPushButton(Text(RaceProgressForm::kOkCaption), this);
  CancelBtn = new QPushButton(Text(RaceProgressForm::kCancelCaption), this);
  OkBtn->setDefault(true);
  connect(FinishBeforeCurrentBtn, &QPushButton::clicked, this, [this] {
    form_.FinishBeforeCurrent();
    ShowTicks();
  });
  connect(FinishAllBtn, &QPushButton::clicked, this, [this] {
    form_.FinishAll();
    ShowTicks();
  });
  // Ticks reach the form as they are made and Cancel does not take them back; the caller has to go
  // by the dialog's result.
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
  // The panel has its layout by now, as QScrollArea requires of a widget handed to it.
  groupsArea->setWidget(groupsPanel);
  all->addWidget(groupsArea, 1);
  all->addLayout(shortcuts);
  all->addLayout(answers);
}

// Tries five columns first and stops at the first count whose dialog is narrow enough. If even one
// column is too wide, that layout stays.
void RaceProgressDialog::FitGroupsInto(int width) {
  for (int columns = 5; columns >= 1; --columns) {
    for (QGroupBox* box : groupBoxes_) groups_->removeWidget(box);
    // Fills row by row: with 3 columns, group 4 goes to row 1, column 1.
    for (qsizetype group = 0; group < groupBoxes_.size(); ++group)
      groups_->addWidget(groupBoxes_[group], static_cast<int>(group) / columns, static_cast<int>(group) % columns);
    groups_->invalidate();
    // The area's size is held by the dialog's layout until the area says it changed.
    groupsArea_->updateGeometry();
    if (layout()) layout()->activate();
    // This is the hint of the whole dialog, so a wide row of buttons counts as well as the groups.
    if (sizeHint().width() <= width) return;
  }
}

// Relies on RaceBoxes being in race order. A box whose tick changes emits toggled, which hands the
// value just read back to the form.
void RaceProgressDialog::ShowTicks() {
  for (qsizetype race = 0; race < RaceBoxes.size(); ++race)
    RaceBoxes[race]->setChecked(form_.RaceTicked(static_cast<std::int32_t>(race)));
}

}  // namespace sw2
