#pragma once
// The restore dialog's widgets over the editor's RestoreForm: the table of copies, newest
// first, and for the selected one what restoring it would change. The row the user selects
// goes to the form; the editor restores the form's copy when the dialog is accepted.
#include <QDialog>

#include "editor/restore_form.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace sw2 {

class RestoreDialog : public QDialog {
  Q_OBJECT

 public:
  // The table's columns.
  enum Column {
    kWhen = RestoreForm::kWhen,
    kKind = RestoreForm::kKind,
    kSlots = RestoreForm::kSlots,
    kPlayers = RestoreForm::kPlayers,
    kWarning = RestoreForm::kWarning,
    kColumnCount = RestoreForm::kColumnCount
  };

  RestoreDialog(RestoreForm& form, QWidget* parent = nullptr);

  // The row of the copy chosen, -1 when none is selected.
  int ChosenRow() const;

  QLabel* Heading = nullptr;
  QTableWidget* CopyTable = nullptr;
  QLabel* DifferenceSummary = nullptr;
  QListWidget* DifferenceList = nullptr;  // one entry per slot that differs
  QPushButton* RestoreBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void ShowDifference();

  RestoreForm& form_;
};

}  // namespace sw2
