#pragma once
// A push button that Tab reaches but a click gives no focus, and that shows each line of its
// caption centred ("Let's\nPatch\nThis" gives three lines). With the keyboard focus it shows a
// plain focus frame (focus_frame.h).
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

class QAction;

namespace sw2 {

class ActionButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ActionButton(QWidget* parent = nullptr);
  explicit ActionButton(const QString& caption, QWidget* parent = nullptr);

  // From now on the button shows the action's text and enabled state, follows their
  // changes, and a click triggers the action. Null unbinds (the button keeps what it
  // shows). Without an action the button only emits clicked().
  void bindAction(QAction* action);
  QAction* boundAction() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void showAction();

  QPointer<QAction> action_;
  QMetaObject::Connection changedConnection_;
};

}  // namespace sw2
