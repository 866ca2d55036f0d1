// The title card of one race, as shown in the race list.
#pragma once

#include <QImage>

namespace sw2::pictures {

// Drawn at this size, then stored at the size the editor shows it in (193 x 150): a stored
// picture no larger than needed keeps its decoding cheap when the editor starts.
inline constexpr int kRacePictureWidth = 640;
inline constexpr int kRacePictureHeight = 480;
inline constexpr int kStoredRaceWidth = 193;
inline constexpr int kStoredRaceHeight = 150;

// Race `number` (1..40): a landscape with the number and name over it, at the stored size.
QImage paintRace(int number);

}  // namespace sw2::pictures
