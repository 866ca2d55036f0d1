#pragma once
// Both windows of the editor open centred on the screen, whatever the window manager does
// with new windows.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace sw2 {

inline void CentreOnScreen(QWidget& window) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
  }
}

}  // namespace sw2
