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
#include <algorithm>
#include <map>

namespace sw2 {
namespace {

QString Name(const std::u16string& name) { return QString::fromStdU16String(name); }

QString WhenText(const CopyName& name) {
  const LocalDateTime& t = name.stamp;
  QString text = QStringLiteral("%1-%2-%3 %4:%5:%6")
                     .arg(t.year, 4, 10, QLatin1Char('0'))
                     .arg(t.month, 2, 10, QLatin1Char('0'))
                     .arg(t.day, 2, 10, QLatin1Char('0'))
                     .arg(t.hour, 2, 10, QLatin1Char('0'))
                     .arg(t.minute, 2, 10, QLatin1Char('0'))
                     .arg(t.second, 2, 10, QLatin1Char('0'));
  // Copies made within one second are told apart by their number.
  if (name.sequence > 1) text += QStringLiteral(" (%1)").arg(name.sequence);
  return text;
}

QString WarningText(const EarlierCopy& copy) {
  if (!copy.unreadable.empty()) return QStringLiteral("Cannot be read: ") + QString::fromStdString(copy.unreadable);
  if (copy.TrailingBytes() == 0) return {};
  return QStringLiteral("Not a whole number of slots: %1 bytes after the last whole slot").arg(copy.TrailingBytes());
}

QTableWidgetItem* Cell(const QString& text, const QString& tip) {
  auto* cell = new QTableWidgetItem(text);
  cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  cell->setToolTip(tip);
  return cell;
}

}  // namespace

RestoreDialog::RestoreDialog(const std::vector<EarlierCopy>& copies, const SavegameBytes& savegame,
                             const QString& savegameForDisplay, QWidget* parent)
    : QDialog(parent), copies_(copies), savegame_(savegame) {
  setObjectName(QStringLiteral("RestoreDialog"));
  setWindowTitle(QStringLiteral("Restore an earlier copy"));

  Heading = new QLabel(copies.empty() ? QStringLiteral("No earlier copy of %1 was found beside it.").arg(savegameForDisplay)
                                      : QStringLiteral("Copies of %1 kept beside it, newest first. Restoring one first "
                                                       "keeps a copy of the savegame as it is now.")
                                            .arg(savegameForDisplay),
                       this);
  Heading->setObjectName(QStringLiteral("Heading"));
  Heading->setWordWrap(true);

  CopyTable = new QTableWidget(static_cast<int>(copies.size()), kColumnCount, this);
  CopyTable->setObjectName(QStringLiteral("CopyTable"));
  CopyTable->setHorizontalHeaderLabels(
      {QStringLiteral("Date and time"), QStringLiteral("Kind"), QStringLiteral("Slots"), QStringLiteral("Players"),
       QStringLiteral("Warning")});
  CopyTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  CopyTable->setSelectionMode(QAbstractItemView::SingleSelection);
  CopyTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CopyTable->verticalHeader()->hide();
  const QIcon warningIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
  for (int row = 0; row < static_cast<int>(copies.size()); ++row) {
    const EarlierCopy& copy = copies[static_cast<std::size_t>(row)];
    const QString tip = QString::fromStdString(copy.fileName);
    QStringList players;
    for (const std::u16string& name : copy.PlayerNames()) players.append(Name(name));
    CopyTable->setItem(row, kWhen, Cell(WhenText(copy.name), tip));
    CopyTable->setItem(row, kKind, Cell(copy.name.kind == CopyKind::kAutomatic ? QStringLiteral("Automatic copy")
                                                                                : QStringLiteral("Backup"),
                                        tip));
    CopyTable->setItem(row, kSlots, Cell(copy.unreadable.empty() ? QString::number(copy.SlotCount()) : QString(), tip));
    CopyTable->setItem(row, kPlayers, Cell(players.join(QStringLiteral(", ")), players.join(QLatin1Char('\n'))));
    const QString warning = WarningText(copy);
    QTableWidgetItem* warningCell = Cell(warning, warning);
    if (!warning.isEmpty()) warningCell->setIcon(warningIcon);
    CopyTable->setItem(row, kWarning, warningCell);
  }
  CopyTable->resizeColumnsToContents();
  CopyTable->horizontalHeader()->setStretchLastSection(true);

  DifferenceSummary = new QLabel(this);
  DifferenceSummary->setObjectName(QStringLiteral("DifferenceSummary"));
  DifferenceSummary->setWordWrap(true);
  DifferenceList = new QListWidget(this);
  DifferenceList->setObjectName(QStringLiteral("DifferenceList"));
  DifferenceList->setSelectionMode(QAbstractItemView::NoSelection);

  RestoreBtn = new QPushButton(QStringLiteral("Restore"), this);
  RestoreBtn->setObjectName(QStringLiteral("RestoreBtn"));
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  // A restore replaces every slot: Enter must not do it by accident.
  RestoreBtn->setAutoDefault(false);
  CancelBtn->setDefault(true);
  connect(RestoreBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(CopyTable, &QTableWidget::itemSelectionChanged, this, [this] { ShowDifference(); });

  auto* answers = new QHBoxLayout;
  answers->addStretch();
  answers->addWidget(RestoreBtn);
  answers->addWidget(CancelBtn);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Heading);
  all->addWidget(CopyTable, 3);
  all->addWidget(DifferenceSummary);
  all->addWidget(DifferenceList, 2);
  all->addLayout(answers);
  resize(820, 480);

  if (!copies.empty()) CopyTable->selectRow(0);
  ShowDifference();
}

int RestoreDialog::ChosenRow() const {
  const QModelIndexList rows = CopyTable->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void RestoreDialog::ShowDifference() {
  DifferenceList->clear();
  const int row = ChosenRow();
  if (row < 0) {
    DifferenceSummary->setText(copies_.empty() ? QString() : QStringLiteral("Select the copy to restore."));
    RestoreBtn->setEnabled(false);
    return;
  }
  const EarlierCopy& copy = copies_[static_cast<std::size_t>(row)];
  if (!copy.unreadable.empty()) {
    DifferenceSummary->setText(QStringLiteral("This copy cannot be read: ") + QString::fromStdString(copy.unreadable));
    RestoreBtn->setEnabled(false);
    return;
  }
  RestoreBtn->setEnabled(true);
  const CopyDifference difference = DifferenceOf(copy.bytes, savegame_);
  QString summary = QString::fromStdString(DescribeDifference(difference));
  if (copy.TrailingBytes() != 0) {
    summary += QStringLiteral(" The copy is not a whole number of slots: the game may not read it.");
  }
  DifferenceSummary->setText(summary);

  // One line per slot that differs, in slot order, named as the list shows it.
  const auto nameIn = [](const SavegameBytes& bytes, std::int32_t number) { return Name(SlotAt(bytes, number).PlayerName()); };
  std::map<std::int32_t, QString> lines;
  for (const std::int32_t n : difference.added) {
    lines[n] = QStringLiteral("Slot %1 > %2: added").arg(n).arg(nameIn(copy.bytes, n));
  }
  for (const std::int32_t n : difference.removed) {
    lines[n] = QStringLiteral("Slot %1 > %2: removed").arg(n).arg(nameIn(savegame_, n));
  }
  for (const std::int32_t n : difference.changed) {
    const QString now = nameIn(savegame_, n);
    const QString then = nameIn(copy.bytes, n);
    lines[n] = QStringLiteral("Slot %1 > %2: changed").arg(n).arg(now);
    if (then != now) lines[n] += QStringLiteral(" (%1 in the copy)").arg(then);
  }
  for (const auto& [number, line] : lines) DifferenceList->addItem(line);
}

}  // namespace sw2
