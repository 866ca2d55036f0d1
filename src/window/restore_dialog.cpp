/*
 * Fills a table with the form's copies and shows what restoring the selected one would change. A
 * change of selection runs from the table through ChosenRow to the form's SelectRow, and
 * ShowDifference then reads the summary, the lines and the state of the Restore button back from
 * the form. That order matters, because ShowDifference does not look at the table itself. The form
 * is held by reference and has to outlive the dialog.
 */
#include "window/restore_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sw2 {
namespace {

QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

// The item has no owner until setItem gives it to the table. The flags leave out editing, dragging
// and dropping.
QTableWidgetItem* Cell(const RestoreForm::Cell& cell) {
  auto* item = new QTableWidgetItem(Text(cell.text));
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  item->setToolTip(Text(cell.tooltip));
  return item;
}

}  // namespace

RestoreDialog::RestoreDialog(RestoreForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("RestoreDialog"));
  setWindowTitle(Text(RestoreForm::kTitle));

  Heading = new QLabel(Text(form.Heading()), this);
  Heading->setObjectName(QStringLiteral("Heading"));
  Heading->setWordWrap(true);

  const std::vector<RestoreForm::Row>& rows = form.Rows();
  CopyTable = new QTableWidget(static_cast<int>(rows.size()), kColumnCount, this);
  CopyTable->setObjectName(QStringLiteral("CopyTable"));
  CopyTable->setAccessibleName(QStringLiteral("Earlier copies"));
  QStringList headers;
  for (const char16_t* header : RestoreForm::kColumnHeaders) headers.append(QString::fromUtf16(header));
  CopyTable->setHorizontalHeaderLabels(headers);
  CopyTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  CopyTable->setSelectionMode(QAbstractItemView::SingleSelection);
  CopyTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CopyTable->verticalHeader()->hide();
  // Tab goes on to the next control instead of walking the cells (and moving the selection).
  CopyTable->setTabKeyNavigation(false);
  const QIcon warningIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const RestoreForm::Row& copy = rows[static_cast<std::size_t>(row)];
    for (int column = 0; column < kColumnCount; ++column) {
      QTableWidgetItem* cell = Cell(copy.cells[static_cast<std::size_t>(column)]);
      if (column == kWarning && copy.warning) cell->setIcon(warningIcon);
      CopyTable->setItem(row, column, cell);
    }
  }
  // Measures the cells, so it has to come after they are filled.
  CopyTable->resizeColumnsToContents();
  CopyTable->horizontalHeader()->setStretchLastSection(true);

  DifferenceSummary = new QLabel(this);
  DifferenceSummary->setObjectName(QStringLiteral("DifferenceSummary"));
  DifferenceSummary->setWordWrap(true);
  DifferenceList = new QListWidget(this);
  DifferenceList->setObjectName(QStringLiteral("DifferenceList"));
  DifferenceList->setAccessibleName(QStringLiteral("What restoring changes"));
  DifferenceList->setSelectionMode(QAbstractItemView::NoSelection);

  RestoreBtn = new QPushButton(Text(RestoreForm::kRestoreCaption), this);
  RestoreBtn->setObjectName(QStringLiteral("RestoreBtn"));
  CancelBtn = new QPushButton(Text(RestoreForm::kCancelCaption), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  // Enter restores the copy selected, as the dialog is there for; the restore keeps a copy of
  // the savegame first, so it can be undone.
  RestoreBtn->setDefault(true);
  // An auto-default button becomes the default while it has the focus. With this off, Enter stays
  // with RestoreBtn even when the focus is on Cancel.
  CancelBtn->setAutoDefault(false);
  connect(RestoreBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Connected once the table is filled and the widgets that ShowDifference writes to exist, but
  // before the first row is selected below.
  connect(CopyTable, &QTableWidget::itemSelectionChanged, this, [this] {
    form_.SelectRow(ChosenRow());
    ShowDifference();
  });

  auto* answers = new QHBoxLayout;
  answers->addStretch();
  answers->addWidget(RestoreBtn);
  answers->addWidget(CancelBtn);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Heading);
  // The stretch factors share out the height between table and list at about 3 to 2: 300 pixels
  // become roughly 180 and 120.
  all->addWidget(CopyTable, 3);
  all->addWidget(DifferenceSummary);
  all->addWidget(DifferenceList, 2);
  all->addLayout(answers);
  resize(820, 480);  // FitOnScreen makes it smaller on a small screen

  if (form.SelectedRow() >= 0) CopyTable->selectRow(form.SelectedRow());
  // With no row to select, the table emits no signal, so the form is told -1 and the difference is
  // shown from here. When a row was selected above, this repeats what the handler did.
  form_.SelectRow(ChosenRow());
  ShowDifference();
}

// Single selection of whole rows means there is at most one entry to read.
int RestoreDialog::ChosenRow() const {
  const QModelIndexList rows = CopyTable->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// Call it after the form's SelectRow, or it shows the previous copy. Disabling RestoreBtn also
// keeps Enter from accepting the dialog, as QDialog does not click a disabled default button. The
// list is emptied first so that lines of different copies do not pile up.
void RestoreDialog::ShowDifference() {
  DifferenceSummary->setText(Text(form_.Summary()));
  RestoreBtn->setEnabled(form_.RestoreEnabled());
  DifferenceList->clear();
  for (const std::u16string& line : form_.DifferenceLines()) DifferenceList->addItem(Text(line));
}

}  // namespace sw2
