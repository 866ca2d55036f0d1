#pragma once
// The moment a start-up probe is timed to: the first frame the window has painted while what it
// shows is there (`shown`), not the moment that is merely set. Each paint event of any widget
// asks `shown`; once it holds, the probe says so (ready_signal.h) and ends right after the frame
// in progress is painted, by a zero-time timer, which runs once the paint's event has been handled.
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

#include "ready_signal.h"

class ReadyAfterFrame : public QObject {
 public:
  explicit ReadyAfterFrame(std::function<bool()> shown) : shown_(std::move(shown)) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !ending_ && shown_()) {
      ending_ = true;
      QTimer::singleShot(0, [] {
        SayReady();
        ::_exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<bool()> shown_;
  bool ending_ = false;
};
