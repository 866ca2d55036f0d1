#pragma once
// The race progress dialog's widgets over the editor's RaceProgressForm: a tick per race, group
// by group, "Game completed", the two shortcuts, OK and Cancel. Every tick the user changes goes
// to the form; the editor writes the form's result when the dialog is accepted.
#include <QDialog>
#include <QList>

#include "editor/race_progress_form.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QPushButton;

namespace sw2 {

class RaceProgressDialog : public QDialog {
  Q_OBJECT

 public:
  RaceProgressDialog(RaceProgressForm& form, QWidget* parent = nullptr);

  // Lays the race groups out in the most columns (five at most) that let the dialog fit
  // `width`: on a narrow screen the groups go below each other and scroll down only, never
  // sideways with some of them cut.
  void FitGroupsInto(int width);

  QList<QCheckBox*> RaceBoxes;  // index = race index
  QCheckBox* GameCompletedBox = nullptr;
  QPushButton* FinishBeforeCurrentBtn = nullptr;
  QPushButton* FinishAllBtn = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  // Shows the form's ticks after a shortcut changed them.
  void ShowTicks();

  RaceProgressForm& form_;
  QWidget* groupsArea_ = nullptr;
  QGridLayout* groups_ = nullptr;
  QList<QGroupBox*> groupBoxes_;
};

}  // namespace sw2
