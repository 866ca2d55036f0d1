#pragma once
// Looking at a real modal dialog while it is open: the dialog that `open` shows is handed to
// `inspect` as soon as it is the active modal widget, and then closed.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace sw2::test {

// True when a modal dialog opened (and `inspect` ran on it).
inline bool InspectModal(const std::function<void()>& open, const std::function<void(QWidget&)>& inspect) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    poll.stop();
    seen = true;
    inspect(*modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->done(QDialog::Rejected);
    } else {
      modal->close();
    }
  });
  poll.start();
  open();
  return seen;
}

}  // namespace sw2::test
