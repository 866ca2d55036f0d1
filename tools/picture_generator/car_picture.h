// The small picture of one car, as shown in the car list.
#pragma once

#include <QImage>
#include <QSize>

namespace sw2::pictures {

// Car `number` (0..52) in side view with its number and name, `size` pixels.
QImage paintCar(int number, QSize size);

}  // namespace sw2::pictures
