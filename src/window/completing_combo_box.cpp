#include "window/completing_combo_box.h"

#include <QAction>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <limits>

#include "editor/typed_completion.h"

namespace sw2 {

// The field of the box. It knows whether the edit in progress comes from characters the
// user typed: only those are completed, so that Backspace and Delete can remove the
// filled-in part instead of bringing it back at once. It also keeps what the user types
// and pastes within the typing limit; QLineEdit's own maximum length would cut the texts
// the program shows as well.
class CompletingComboBox::CompletingLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

  bool isInsertingTypedText() const { return insertingTypedText_; }
  void setMaxTypedLength(int length) { maxTypedLength_ = length; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Paste)) {
      event->accept();
      insertWithinLimit(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
      return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.front().isPrint();
    if (printable && roomForInsertion() < typed.size()) {
      event->accept();
      return;
    }
    InsertionScope scope(*this, printable);
    QLineEdit::keyPressEvent(event);
  }

  void inputMethodEvent(QInputMethodEvent* event) override {
    const QString committed = event->commitString();
    if (!committed.isEmpty() && roomForInsertion() < committed.size()) {
      event->accept();
      return;
    }
    InsertionScope scope(*this, !committed.isEmpty());
    QLineEdit::inputMethodEvent(event);
  }

  // The menu's Paste goes through the limit too.
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu();
    if (QAction* paste = pasteActionOf(*menu)) {
      disconnect(paste, &QAction::triggered, nullptr, nullptr);
      connect(paste, &QAction::triggered, this, [this] {
        insertWithinLimit(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
      });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
  }

  // The middle button pastes the selection of other programs, where there is one.
  void mouseReleaseEvent(QMouseEvent* event) override {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
      event->accept();
      setCursorPosition(cursorPositionAt(event->position().toPoint()));
      insertWithinLimit(clipboard->text(QClipboard::Selection));
      return;
    }
    QLineEdit::mouseReleaseEvent(event);
  }

 private:
  class InsertionScope {
   public:
    InsertionScope(CompletingLineEdit& edit, bool inserting)
        : edit_(edit), previous_(edit.insertingTypedText_) {
      edit_.insertingTypedText_ = inserting;
    }
    ~InsertionScope() { edit_.insertingTypedText_ = previous_; }
    InsertionScope(const InsertionScope&) = delete;
    InsertionScope& operator=(const InsertionScope&) = delete;

   private:
    CompletingLineEdit& edit_;
    bool previous_;
  };

  // How many characters may replace the selection; negative when the program has shown a
  // text longer than the limit.
  qsizetype roomForInsertion() const {
    if (maxTypedLength_ < 0) {
      return std::numeric_limits<qsizetype>::max();
    }
    return maxTypedLength_ - (text().size() - selectedText().size());
  }

  // Newer Qt names the action; older Qt only gives it QLineEdit's translated caption,
  // followed by a tab and the shortcut.
  static QAction* pasteActionOf(const QMenu& menu) {
    const QString caption = QLineEdit::tr("&Paste");
    for (QAction* action : menu.actions()) {
      if (action->objectName() == QLatin1String("edit-paste") ||
          action->text().section(u'\t', 0, 0) == caption) {
        return action;
      }
    }
    return nullptr;
  }

  // Pasted text counts as typed for the limit but is not completed.
  void insertWithinLimit(const QString& pasted) {
    const qsizetype room = roomForInsertion();
    if (pasted.isEmpty() || room <= 0 || isReadOnly()) {
      return;
    }
    insert(pasted.left(room));
  }

  bool insertingTypedText_ = false;
  int maxTypedLength_ = -1;
};

namespace {

// The completer a new field holds while it becomes the box's, and no box keeps. It belongs to
// the application, so a field that lets it go does not delete it, and every box shares it.
QCompleter* PlaceholderCompleter() {
  static QPointer<QCompleter> placeholder;
  if (!placeholder) placeholder = new QCompleter(qApp);
  return placeholder;
}

}  // namespace

CompletingComboBox::CompletingComboBox(QWidget* parent) : QComboBox(parent) {
  // Setting the field makes the box editable; setEditable(true) first would build a field of
  // its own only to throw it away, which the start-up would pay for four times.
  edit_ = new CompletingLineEdit(this);
  // The box completes what is typed itself, with no completer. A field that comes with one
  // keeps QComboBox from building its own over the box's items only to drop it again.
  edit_->setCompleter(PlaceholderCompleter());
  setLineEdit(edit_);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  // A dropped text would bypass the typing limit.
  edit_->setAcceptDrops(false);

  // When the field loses focus Qt would pick the item matching the text and report it as
  // activated; the current item already follows every edit here, and leaving the field is
  // no change the user made.
  disconnect(edit_, &QLineEdit::editingFinished, this, nullptr);

  connect(edit_, &QLineEdit::textEdited, this,
          [this] { onTextEdited(edit_->isInsertingTypedText()); });
  connect(this, &QComboBox::activated, this, [this] { Q_EMIT userChanged(); });
}

void CompletingComboBox::setMaxTypedLength(int length) { edit_->setMaxTypedLength(length); }

void CompletingComboBox::replaceItems(const QStringList& items) {
  const QString text = edit_->text();
  clear();
  addItems(items);
  setCurrentIndex(-1);
  edit_->setText(text);
}

void CompletingComboBox::setItemIndexQuietly(int index) {
  // Laying the field's text out again costs more than the check.
  if (index >= 0 && index == currentIndex() && edit_->text() == itemText(index)) return;
  if (index < 0 || index >= count()) {
    setCurrentIndex(-1);
    edit_->setText(QString());
    return;
  }
  setCurrentIndex(index);
  // The user may have edited the field since this item became current.
  if (edit_->text() != itemText(index)) edit_->setText(itemText(index));
}

void CompletingComboBox::onTextEdited(bool inserted) {
  const std::optional<Completion> completion =
      inserted ? CompleteTyped(itemTexts(), edit_->text().toStdU16String(),
                               static_cast<std::size_t>(edit_->cursorPosition()))
               : std::nullopt;
  if (completion) {
    const QString shown = QString::fromStdU16String(completion->text);
    const int marked = static_cast<int>(completion->markedFrom);
    edit_->setText(shown);
    edit_->setSelection(marked, static_cast<int>(shown.size()) - marked);
  }
  followTextWithIndex();
  Q_EMIT userChanged();
}

void CompletingComboBox::followTextWithIndex() {
  setIndexKeepingField(ItemMatching(itemTexts(), edit_->text().toStdU16String()));
}

std::vector<std::u16string> CompletingComboBox::itemTexts() const {
  std::vector<std::u16string> items;
  items.reserve(static_cast<std::size_t>(count()));
  for (int index = 0; index < count(); ++index) items.push_back(itemText(index).toStdU16String());
  return items;
}

void CompletingComboBox::setIndexKeepingField(int index) {
  if (index == currentIndex()) {
    return;
  }
  const QString text = edit_->text();
  const int cursor = edit_->cursorPosition();
  const int selectionStart = edit_->selectionStart();
  const int selectionLength = edit_->selectionLength();

  setCurrentIndex(index);

  if (edit_->text() == text) {
    return;
  }
  edit_->setText(text);
  if (selectionStart < 0) {
    edit_->setCursorPosition(cursor);
  } else if (cursor == selectionStart) {
    // The selection was made towards the start: keep the cursor at its start.
    edit_->setSelection(selectionStart + selectionLength, -selectionLength);
  } else {
    edit_->setSelection(selectionStart, selectionLength);
  }
}

}  // namespace sw2
