#include "pictures/ycbcr_conversion.h"

#include <algorithm>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define SW2_YCBCR_AVX2 1
#endif

namespace sw2 {
namespace {

// The fractions of the factors, times 2^15; the whole parts (1 for red, 2 for blue) are
// added as they are. Both ways below compute each product x * k / 2^15 rounded as
// _mm256_mulhrs_epi16 does, so they give the same pixels.
constexpr int kRedFromCr = 13173;     // 0.402
constexpr int kGreenFromCb = -11277;  // -0.344136
constexpr int kGreenFromCr = -23401;  // -0.714136
constexpr int kBlueFromCb = -7471;    // 1.772 - 2

int Product(int x, int k) { return (x * k + (1 << 14)) >> 15; }

std::uint32_t Level(int value) { return static_cast<std::uint32_t>(std::clamp(value, 0, 255)); }

void ConvertPlain(const std::uint8_t* luma, const std::uint8_t* blue, const std::uint8_t* red, std::uint32_t* out,
                  int width) {
  for (int x = 0; x < width; ++x) {
    const int y = luma[x];
    const int cb = blue[x] - 128;
    const int cr = red[x] - 128;
    const int r = y + cr + Product(cr, kRedFromCr);
    const int g = y + Product(cb, kGreenFromCb) + Product(cr, kGreenFromCr);
    const int b = y + 2 * cb + Product(cb, kBlueFromCb);
    out[x] = 0xFF000000u | Level(r) << 16 | Level(g) << 8 | Level(b);
  }
}

#if SW2_YCBCR_AVX2
// Sixteen pixels from `x` on. In 16-bit lanes no sum can overflow: -285 to 538 at most.
__attribute__((target("avx2"))) inline void ConvertSixteen(const std::uint8_t* luma, const std::uint8_t* blue,
                                                           const std::uint8_t* red, std::uint32_t* out) {
  const __m256i offset = _mm256_set1_epi16(128);
  const __m256i y = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(luma)));
  const __m256i cb =
      _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blue))), offset);
  const __m256i cr =
      _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(red))), offset);
  const __m256i r = _mm256_add_epi16(_mm256_add_epi16(y, cr), _mm256_mulhrs_epi16(cr, _mm256_set1_epi16(kRedFromCr)));
  const __m256i g = _mm256_add_epi16(y, _mm256_add_epi16(_mm256_mulhrs_epi16(cb, _mm256_set1_epi16(kGreenFromCb)),
                                                         _mm256_mulhrs_epi16(cr, _mm256_set1_epi16(kGreenFromCr))));
  const __m256i b = _mm256_add_epi16(_mm256_add_epi16(y, _mm256_add_epi16(cb, cb)),
                                     _mm256_mulhrs_epi16(cb, _mm256_set1_epi16(kBlueFromCb)));
  // Saturated to bytes, in-lane: blue and green of pixels 0-7 | 8-15, red and 0xFF likewise;
  // interleaved twice into B, G, R, X of pixels 0-3 | 8-11 and 4-7 | 12-15, then put in order.
  const __m256i blueGreen = _mm256_packus_epi16(b, g);
  const __m256i redOpaque = _mm256_packus_epi16(r, _mm256_set1_epi16(255));
  const __m256i blueRed = _mm256_unpacklo_epi8(blueGreen, redOpaque);
  const __m256i greenOpaque = _mm256_unpackhi_epi8(blueGreen, redOpaque);
  const __m256i first = _mm256_unpacklo_epi8(blueRed, greenOpaque);
  const __m256i second = _mm256_unpackhi_epi8(blueRed, greenOpaque);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(first, second, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), _mm256_permute2x128_si256(first, second, 0x31));
}

// A row that is not a whole number of sixteens ends with sixteen that overlap the ones before.
__attribute__((target("avx2"))) void ConvertAvx2(const std::uint8_t* luma, const std::uint8_t* blue,
                                                 const std::uint8_t* red, std::uint32_t* out, int width) {
  int x = 0;
  for (; x + 16 <= width; x += 16) ConvertSixteen(luma + x, blue + x, red + x, out + x);
  if (x < width) {
    x = width - 16;
    ConvertSixteen(luma + x, blue + x, red + x, out + x);
  }
}
#endif

}  // namespace

void YCbCrToBgrx(const std::uint8_t* luma, const std::uint8_t* blue, const std::uint8_t* red, std::uint32_t* out,
                 int width) {
#if SW2_YCBCR_AVX2
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  if (hasAvx2 && width >= 16) return ConvertAvx2(luma, blue, red, out, width);
#endif
  ConvertPlain(luma, blue, red, out, width);
}

}  // namespace sw2
