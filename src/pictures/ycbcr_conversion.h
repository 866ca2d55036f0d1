#pragma once
// The colours of a JPEG picture (YCbCr at full range, as JFIF has them) to the pixels the
// window shows: 32-bit words 0xFFRRGGBB, as libjpeg would give them, within one level.
//
//   R = Y + 1.402 (Cr - 128)
//   G = Y - 0.344136 (Cb - 128) - 0.714136 (Cr - 128)
//   B = Y + 1.772 (Cb - 128)
//
// each product rounded to the nearest level, the sums held to 0..255.
#include <cstdint>

namespace sw2 {

// `width` pixels from three planes of `width` samples each.
void YCbCrToBgrx(const std::uint8_t* luma, const std::uint8_t* blue, const std::uint8_t* red, std::uint32_t* out,
                 int width);

}  // namespace sw2
