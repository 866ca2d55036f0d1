#include "window/information_memo.h"

namespace sw2 {

void InformationMemo::setMemoText(const QString& text) {
  if (isVisible()) {
    holding_ = false;
    // Not laid out again when it reads the same (a refresh of an unchanged slot).
    if (toPlainText() != text) setPlainText(text);
    return;
  }
  held_ = text;
  holding_ = true;
}

QString InformationMemo::memoText() const { return holding_ ? held_ : toPlainText(); }

void InformationMemo::showEvent(QShowEvent* event) {
  if (holding_) {
    holding_ = false;
    if (toPlainText() != held_) setPlainText(held_);
    held_.clear();
  }
  QPlainTextEdit::showEvent(event);
}

}  // namespace sw2
