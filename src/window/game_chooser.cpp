/*
 * Builds a dialog around a list of game folders and turns the way the user leaves it into one
 * answer. The constructor fills the list and connects OK and item activation to Pick, which stores
 * the current row; the third button stores kChooseOther instead, and both paths then accept.
 * Cancelling stores nothing, so the answer stays empty. A stored row is also an index into
 * `choices`, because the list is filled in that order and not sorted.
 */
#include "window/game_chooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "window/fit_on_screen.h"

namespace sw2 {

GameChooser::GameChooser(QWidget* owner, const QString& title, const QString& prompt,
                         const std::vector<GameChoice>& choices)
    : QDialog(owner) {
  setObjectName(QStringLiteral("GameChooser"));
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(prompt, this);
  label->setObjectName(QStringLiteral("GameChooserPrompt"));
  label->setTextFormat(Qt::PlainText);
  layout->addWidget(label);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("GameList"));
  for (const GameChoice& choice : choices)
    list_->addItem(QString::fromStdU16String(choice.folder + u"  (" + choice.source + u")"));
  // Long folders stay readable in full: the list is as wide as its longest entry allows, within
  // the screen (beyond it the list scrolls).
  const QScreen* screen = ScreenOf(*this);
  const int widest = screen ? screen->availableGeometry().width() - kFrameWidthAllowance - 40 : 900;
  // The hint measures the entries, so the list must be filled first. A hint of 300 gives 340; one
  // of 1200 is cut to 900, or to `widest` on a narrower screen.
  list_->setMinimumWidth(qMin(list_->sizeHintForColumn(0) + 40, qMin(900, widest)));
  list_->setCurrentRow(0);
  layout->addWidget(list_);

  auto* buttons = new QDialogButtonBox(this);
  okButton_ = buttons->addButton(QDialogButtonBox::Ok);
  okButton_->setObjectName(QStringLiteral("OkButton"));
  QPushButton* other = buttons->addButton(QStringLiteral("Other..."), QDialogButtonBox::ActionRole);
  other->setObjectName(QStringLiteral("OtherButton"));
  buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
  layout->addWidget(buttons);

  connect(okButton_, &QPushButton::clicked, this, &GameChooser::Pick);
  connect(list_, &QListWidget::itemActivated, this, &GameChooser::Pick);
  connect(other, &QPushButton::clicked, this, [this] {
    answer_ = kChooseOther;
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &GameChooser::reject);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { okButton_->setEnabled(row >= 0); });
  // Row 0 was selected before the signal above was connected, so the button's first state is set
  // by hand; an empty list leaves it disabled.
  okButton_->setEnabled(list_->currentRow() >= 0);
  okButton_->setDefault(true);
}

void GameChooser::Pick() {
  if (list_->currentRow() < 0) return;
  answer_ = list_->currentRow();
  accept();
}

}  // namespace sw2
