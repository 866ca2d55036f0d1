#pragma once
// The race progress dialog's widgets over the editor's RaceProgressForm: a tick per race, group
// by group, "Game completed", the two shortcuts, OK and Cancel. Every tick the user changes goes
// to the form; the editor writes the form's result when the dialog is accepted.
#include <QDialog>
#include <QList>

#include "editor/race_progress_form.h"

class QCheckBox;
class QPushButton;

namespace sw2 {

class RaceProgressDialog : public QDialog {
  Q_OBJECT

 public:
  RaceProgressDialog(RaceProgressForm& form, QWidget* parent = nullptr);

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
};

}  // namespace sw2
