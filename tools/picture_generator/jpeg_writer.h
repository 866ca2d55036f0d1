// Encodes the pictures the way the editor wants to read them.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace sw2::pictures {

// Progressive YCbCr 4:2:0 JPEG with optimised Huffman tables and a JFIF
// marker. Throws std::runtime_error with libjpeg's message on failure.
std::vector<std::uint8_t> encodeJpeg(const QImage& image, int quality);

}  // namespace sw2::pictures
