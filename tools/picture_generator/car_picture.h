// The small picture of one car, as shown in the car list.
#pragma once

#include <QImage>

namespace sw2::pictures {

// Drawn at 192 x 128 (cars 30 and 43 a pixel narrower), then stored at the size the editor
// shows it in (193 x 150), stretched as the editor showed the drawn size: the editor decodes
// it at that size and scales nothing at 96 dpi.
inline constexpr int kCarPictureWidth = 192;
inline constexpr int kNarrowCarPictureWidth = 191;
inline constexpr int kCarPictureHeight = 128;
inline constexpr int kStoredCarWidth = 193;
inline constexpr int kStoredCarHeight = 150;

// Car `number` (0..52) in side view with its number and name, at the stored size.
QImage paintCar(int number);

}  // namespace sw2::pictures
