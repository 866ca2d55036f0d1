#include "pictures/row_blending.h"

#include "pictures/picture_scaling.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define SW2_BLENDING_AVX2 1
#endif

// The row loops are written for the compiler to vectorise; where the toolchain can pick the
// widest vectors the processor has at run time, it builds them twice.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
#define SW2_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SW2_VECTOR_CLONES
#endif

namespace sw2 {
namespace {

constexpr std::uint32_t kOne = 1u << AxisResampler::kWeightBits;
constexpr std::uint32_t kHalf = kOne / 2;

// 16-bit lanes throughout: 8-bit values times weights that sum to 256 never overflow them.
SW2_VECTOR_CLONES
void BlendTwoRowsPlain(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t weightA, std::uint16_t weightB,
                  std::uint8_t* out, std::size_t bytes) {
  const std::uint16_t half = kHalf;
  for (std::size_t i = 0; i < bytes; ++i) {
    const auto sum = static_cast<std::uint16_t>(std::uint16_t{a[i]} * weightA + std::uint16_t{b[i]} * weightB + half);
    out[i] = static_cast<std::uint8_t>(sum >> AxisResampler::kWeightBits);
  }
}

#if SW2_BLENDING_AVX2
// The same sums as a + ((b - a) * weightB + 128) / 256, rounded down, which is what
// _mm256_mulhrs_epi16 gives for (b - a) times weightB * 128: one multiplication per value
// instead of two. weightB is below 256 when two rows are blended, so weightB * 128 fits.
// A row that is not a whole number of vectors ends with one that overlaps the one before
// (`out` is neither `a` nor `b`, so it writes the same values again).
__attribute__((target("avx2"))) inline void BlendVector(const std::uint8_t* a, const std::uint8_t* b, __m256i factor,
                                                        std::uint8_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
  const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
  const __m256i aLow = _mm256_unpacklo_epi8(va, zero);
  const __m256i aHigh = _mm256_unpackhi_epi8(va, zero);
  const __m256i low = _mm256_add_epi16(aLow, _mm256_mulhrs_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(vb, zero), aLow), factor));
  const __m256i high = _mm256_add_epi16(aHigh, _mm256_mulhrs_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(vb, zero), aHigh), factor));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(low, high));
}

__attribute__((target("avx2"))) void BlendTwoRowsAvx2(const std::uint8_t* a, const std::uint8_t* b,
                                                      std::uint16_t weightB, std::uint8_t* out, std::size_t bytes) {
  if (bytes < 32) return BlendTwoRowsPlain(a, b, static_cast<std::uint16_t>(kOne - weightB), weightB, out, bytes);
  const __m256i factor = _mm256_set1_epi16(static_cast<short>(weightB << 7));
  std::size_t i = 0;
  for (; i + 32 <= bytes; i += 32) BlendVector(a + i, b + i, factor, out + i);
  if (i < bytes) BlendVector(a + bytes - 32, b + bytes - 32, factor, out + bytes - 32);
}
#endif

}  // namespace

void BlendTwoRows(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t weightA, std::uint16_t weightB,
                  std::uint8_t* out, std::size_t bytes) {
#if SW2_BLENDING_AVX2
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  if (hasAvx2) return BlendTwoRowsAvx2(a, b, weightB, out, bytes);
#endif
  BlendTwoRowsPlain(a, b, weightA, weightB, out, bytes);
}

SW2_VECTOR_CLONES
void StartSums(const std::uint8_t* a, std::uint16_t weight, std::uint16_t* sums, std::size_t bytes) {
  const std::uint16_t half = kHalf;
  for (std::size_t i = 0; i < bytes; ++i) sums[i] = static_cast<std::uint16_t>(std::uint16_t{a[i]} * weight + half);
}

SW2_VECTOR_CLONES
void AddToSums(const std::uint8_t* a, std::uint16_t weight, std::uint16_t* sums, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) sums[i] = static_cast<std::uint16_t>(sums[i] + std::uint16_t{a[i]} * weight);
}

SW2_VECTOR_CLONES
void FinishSums(const std::uint16_t* sums, std::uint8_t* out, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(sums[i] >> AxisResampler::kWeightBits);
}

}  // namespace sw2
