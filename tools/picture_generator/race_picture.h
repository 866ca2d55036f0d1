// The title card of one race, as shown in the race list.
#pragma once

#include <QImage>

namespace sw2::pictures {

inline constexpr int kRacePictureWidth = 640;
inline constexpr int kRacePictureHeight = 480;

// Race `number` (1..40): a landscape with the number and name over it.
QImage paintRace(int number);

}  // namespace sw2::pictures
