#pragma once
// The keyboard focus drawn plainly: a frame two pixels wide in the scheme's highlight colour,
// inside a control's edge, where the style's own dotted outline is faint or missing (the
// buttons and the lists, whose application-workspace background swallows it).
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QWidget>

namespace sw2 {

inline constexpr int kFocusFrameWidth = 2;

// Draws the frame on `surface` inside `area`.
inline void DrawFocusFrame(QWidget& surface, const QRect& area, const QPalette& palette) {
  QPainter painter(&surface);
  QPen pen(palette.color(QPalette::Active, QPalette::Highlight), kFocusFrameWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const int inset = kFocusFrameWidth / 2;
  painter.drawRect(area.adjusted(inset, inset, -inset - 1, -inset - 1));
}

}  // namespace sw2
