#pragma once
// The editor's layout boxes (editor/main_window_layout.h) as Qt's rectangles and points.
#include <QPoint>
#include <QRect>

#include "editor/main_window_layout.h"

namespace sw2::layout {

inline constexpr QRect Rect(const Box& box) { return QRect(box.x, box.y, box.width, box.height); }
inline constexpr QPoint At(const Box& box) { return QPoint(box.x, box.y); }

}  // namespace sw2::layout
