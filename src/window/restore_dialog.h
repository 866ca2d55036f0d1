#pragma once
// "Restore an earlier copy": every copy kept beside the savegame, newest first, and for the
// selected one what restoring it would change. The dialog only chooses; the window restores the
// chosen copy when the dialog is accepted and does nothing when it is cancelled.
#include <QDialog>
#include <vector>

#include "savegame/earlier_copies.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace sw2 {

class RestoreDialog : public QDialog {
  Q_OBJECT

 public:
  // The table's columns.
  enum Column { kWhen, kKind, kSlots, kPlayers, kWarning, kColumnCount };

  // `copies` as ListEarlierCopies gives them; `savegame` is the savegame's content now, which
  // every difference is taken against. The newest copy is selected at the start.
  RestoreDialog(const std::vector<EarlierCopy>& copies, const SavegameBytes& savegame,
                const QString& savegameForDisplay, QWidget* parent = nullptr);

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

  const std::vector<EarlierCopy>& copies_;
  const SavegameBytes& savegame_;
};

}  // namespace sw2
