#pragma once
// Every dialog of the editor fits the screen it opens on, also a small or scaled one (a 1600 x
// 1000 screen at scale 2 offers 800 x 500): a dialog larger than the screen's free area is made
// smaller (its content scrolls or wraps) and centred on that screen.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace sw2 {

// Room left around a window for its frame and caption bar, which the window system adds.
inline constexpr int kFrameWidthAllowance = 16;
inline constexpr int kFrameHeightAllowance = 40;

// The screen `window` opens on: its parent's, else the primary screen.
inline QScreen* ScreenOf(const QWidget& window) {
  if (const QWidget* parent = window.parentWidget()) {
    if (QScreen* screen = parent->screen()) return screen;
  }
  return QGuiApplication::primaryScreen();
}

// The room the free area of `window`'s screen offers it, its frame left aside; empty without a
// screen.
inline QSize RoomOnScreen(const QWidget& window) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return {};
  const QRect area = screen->availableGeometry();
  return {area.width() - kFrameWidthAllowance, area.height() - kFrameHeightAllowance};
}

// Makes `window` (not shown yet) no larger than the free area of its screen and centres it
// there. A window that was given no size takes its preferred size first.
inline void FitOnScreen(QWidget& window) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return;
  window.ensurePolished();
  const QRect area = screen->availableGeometry();
  const QSize room(area.width() - kFrameWidthAllowance, area.height() - kFrameHeightAllowance);
  QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint().expandedTo(window.minimumSizeHint());
  size = size.boundedTo(room);
  window.setMaximumSize(window.maximumSize().boundedTo(room));
  window.resize(size);
  window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace sw2
