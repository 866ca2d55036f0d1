/*
 * State flows from the bound action through showAction() into the button; clicks flow back through
 * one permanent connection that reads action_ when clicked.
 */
#include "window/action_button.h"

#include <QAction>

#include "window/focus_frame.h"

namespace sw2 {

ActionButton::ActionButton(QWidget* parent) : ActionButton(QString(), parent) {}

ActionButton::ActionButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  // Tab reaches it (Space presses it); a click leaves the focus where it was.
  setFocusPolicy(Qt::TabFocus);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // Null also once the action has been deleted, as QPointer clears itself.
    if (action_) {
      action_->trigger();
    }
  });
}

void ActionButton::bindAction(QAction* action) {
  // Otherwise a previous action's changes would still call showAction().
  disconnect(changedConnection_);
  action_ = action;
  if (action_) {
    changedConnection_ = connect(action_, &QAction::changed, this, &ActionButton::showAction);
    showAction();
  }
}

QAction* ActionButton::boundAction() const { return action_; }

void ActionButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  // Painted after the base class, so the frame stays on top.
  if (hasFocus()) DrawFocusFrame(*this, rect(), palette());
}

void ActionButton::showAction() {
  setText(action_->text());
  setEnabled(action_->isEnabled());
}

}  // namespace sw2
