#include "pictures/picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "pictures/row_blending.h"
#include "pictures/shared_resampler.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define SW2_SCALING_SSE2 1
#endif

// Where the processor has AVX2, the common enlarging case takes eight targets at a time.
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define SW2_SCALING_AVX2 1
#endif

namespace sw2 {
namespace {

constexpr std::uint32_t kOne = 1u << AxisResampler::kWeightBits;
constexpr std::uint32_t kHalf = kOne / 2;
constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint8_t Rounded(std::uint32_t sum) { return static_cast<std::uint8_t>((sum + kHalf) >> AxisResampler::kWeightBits); }

#if SW2_SCALING_SSE2
void StorePixel(std::uint8_t* bytes, std::uint32_t pixel) { std::memcpy(bytes, &pixel, sizeof pixel); }
#endif

}  // namespace

AxisResampler::AxisResampler(int sourceSize, int targetSize, double sourceSpan)
    : sourceSize_(sourceSize), sourceSpan_(sourceSpan > 0 ? sourceSpan : sourceSize) {
  const auto targets = static_cast<std::size_t>(targetSize);
  first_.resize(targets);
  count_.resize(targets);
  const double step = sourceSpan_ / targetSize;
  // Shrinking: a target pixel covers `step` source pixels, at most ceil(step) + 1 of them
  // partly. Enlarging or keeping the size: two neighbours.
  const bool shrinking = sourceSpan_ > targetSize;
  maxTaps_ = shrinking ? static_cast<int>(std::ceil(step)) + 1 : 2;
  weights_.assign(targets * static_cast<std::size_t>(maxTaps_), 0);

  std::vector<double> exact(static_cast<std::size_t>(maxTaps_));
  for (int t = 0; t < targetSize; ++t) {
    std::uint16_t* weights = weights_.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(maxTaps_);
    int first = 0;
    int count = 0;
    if (shrinking) {
      const double begin = t * step;
      const double end = std::min((t + 1) * step, static_cast<double>(sourceSize));
      first = static_cast<int>(begin);
      double total = 0.0;
      for (int s = first; s < sourceSize && s < end && count < maxTaps_; ++s) {
        const double overlap = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
        exact[static_cast<std::size_t>(count++)] = overlap;
        total += overlap;
      }
      // Fixed point by rounding the running total, so that no weight goes negative and those
      // of one target add up to exactly one: a plain area keeps its exact colour.
      const double scale = kOne / total;
      double runningTotal = 0.0;
      std::uint32_t previous = 0;
      for (int k = 0; k < count; ++k) {
        runningTotal += exact[static_cast<std::size_t>(k)];
        const std::uint32_t rounded = k + 1 == count ? kOne : static_cast<std::uint32_t>(runningTotal * scale + 0.5);
        weights[k] = static_cast<std::uint16_t>(rounded - previous);
        previous = rounded;
      }
    } else {
      // Pixel centres line up: target centre t + 0.5 sits at source position (t + 0.5) * step.
      const double position = std::clamp((t + 0.5) * step - 0.5, 0.0, sourceSize - 1.0);
      first = std::min(static_cast<int>(position), sourceSize - 1);
      const auto right = static_cast<std::uint16_t>((position - first) * kOne + 0.5);
      weights[0] = static_cast<std::uint16_t>(kOne - right);
      weights[1] = right;
      count = first + 1 < sourceSize ? 2 : 1;
    }
    // Taps that rounded to nothing at either end are dropped.
    while (count > 1 && weights[count - 1] == 0) --count;
    while (count > 1 && weights[0] == 0) {
      std::memmove(weights, weights + 1, sizeof(std::uint16_t) * static_cast<std::size_t>(count - 1));
      weights[count - 1] = 0;
      ++first;
      --count;
    }
    first_[static_cast<std::size_t>(t)] = first;
    count_[static_cast<std::size_t>(t)] = count;
  }
}

std::vector<int> OverlappingGroupStarts(int targets, int size) {
  std::vector<int> starts;
  for (int start = 0; start + size <= targets; start += size) starts.push_back(start);
  if (targets >= size && targets % size != 0) starts.push_back(targets - size);
  return starts;
}

// Resizes one row along its width. The preview sizes need at most two source pixels per
// target when enlarging and at most four when shrinking after the decoder's own reduction;
// those cases read whole vectors, which is what the row padding is for.
class PictureScaler::RowResampler {
 public:
  RowResampler(int sourceWidth, int targetWidth, double sourceSpan) : axis_(sourceWidth, targetWidth, sourceSpan) {
#if SW2_SCALING_SSE2
    taps_ = axis_.maxTaps() <= 2 ? 2 : axis_.maxTaps() <= 4 ? 4 : 0;
    if (taps_ != 0 && !axis_.isIdentity()) {
      // Per target: where its pixels start, and each weight repeated for the 4 bytes of a pixel.
      offsets_.resize(static_cast<std::size_t>(targetWidth));
      vectorWeights_.resize(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(taps_) * 4);
      for (int t = 0; t < targetWidth; ++t) {
        offsets_[static_cast<std::size_t>(t)] = static_cast<std::uint32_t>(axis_.first(t)) * 4;
        for (int k = 0; k < taps_; ++k) {
          const std::uint16_t weight = k < axis_.maxTaps() ? axis_.weights(t)[k] : 0;
          std::fill_n(vectorWeights_.begin() + (t * taps_ + k) * 4, 4, weight);
        }
      }
    }
#endif
#if SW2_SCALING_AVX2
    if (taps_ == 2 && !axis_.isIdentity() && __builtin_cpu_supports("avx2")) PrepareEightAtATime();
#endif
  }

  void Resize(const std::uint8_t* source, std::uint8_t* target) const {
    if (axis_.isIdentity()) {
      const auto bytes = static_cast<std::size_t>(axis_.targetSize()) * 4;
      std::memcpy(target, source, bytes);
      for (std::size_t x = 3; x < bytes; x += 4) target[x] = 0xFF;
      return;
    }
#if SW2_SCALING_AVX2
    if (!groups_.empty()) return ResizeTwoTapsEightAtATime(source, target);
#endif
#if SW2_SCALING_SSE2
    if (taps_ == 2) return ResizeTwoTaps(source, target);
    if (taps_ == 4) return ResizeFourTaps(source, target);
#endif
    ResizeAnyTaps(source, target);
  }

 private:
  void ResizeAnyTaps(const std::uint8_t* source, std::uint8_t* target) const {
    for (int t = 0; t < axis_.targetSize(); ++t) {
      const std::uint8_t* pixel = source + static_cast<std::size_t>(axis_.first(t)) * 4;
      const std::uint16_t* weights = axis_.weights(t);
      std::uint32_t b = 0, g = 0, r = 0;
      for (int k = 0, count = axis_.count(t); k < count; ++k, pixel += 4) {
        b += pixel[0] * std::uint32_t{weights[k]};
        g += pixel[1] * std::uint32_t{weights[k]};
        r += pixel[2] * std::uint32_t{weights[k]};
      }
      target[0] = Rounded(b);
      target[1] = Rounded(g);
      target[2] = Rounded(r);
      target[3] = 0xFF;
      target += 4;
    }
  }

#if SW2_SCALING_SSE2
  // Two source pixels from first(t) on, in 16-bit lanes, times their weights; two targets
  // at a time, to share the rounding and packing.
  void ResizeTwoTaps(const std::uint8_t* source, std::uint8_t* target) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(static_cast<short>(kHalf));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    const std::uint32_t* offsets = offsets_.data();
    const auto* weights = reinterpret_cast<const __m128i*>(vectorWeights_.data());
    const int targets = axis_.targetSize();
    int t = 0;
    for (; t + 1 < targets; t += 2, weights += 2) {
      const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + offsets[t]));
      const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + offsets[t + 1]));
      const __m128i aProducts = _mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_loadu_si128(weights));
      const __m128i bProducts = _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), _mm_loadu_si128(weights + 1));
      __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(aProducts, bProducts), _mm_unpackhi_epi64(aProducts, bProducts));
      sums = _mm_srli_epi16(_mm_add_epi16(sums, half), AxisResampler::kWeightBits);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(target + t * 4), _mm_or_si128(_mm_packus_epi16(sums, sums), opaque));
    }
    if (t < targets) {
      const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + offsets[t]));
      __m128i sums = _mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_loadu_si128(weights));
      sums = _mm_add_epi16(sums, _mm_srli_si128(sums, 8));
      sums = _mm_srli_epi16(_mm_add_epi16(sums, half), AxisResampler::kWeightBits);
      StorePixel(target + t * 4, static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sums, sums))) | kOpaque);
    }
  }

  // The same with four source pixels per target.
  void ResizeFourTaps(const std::uint8_t* source, std::uint8_t* target) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(static_cast<short>(kHalf));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    const std::uint32_t* offsets = offsets_.data();
    const auto* weights = reinterpret_cast<const __m128i*>(vectorWeights_.data());
    const int targets = axis_.targetSize();
    int t = 0;
    for (; t + 1 < targets; t += 2, weights += 4) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + offsets[t]));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + offsets[t + 1]));
      const __m128i aSums = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_loadu_si128(weights)),
                                          _mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_loadu_si128(weights + 1)));
      const __m128i bSums = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), _mm_loadu_si128(weights + 2)),
                                          _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), _mm_loadu_si128(weights + 3)));
      // Each holds taps 0 + 2 in its low half and 1 + 3 in its high half.
      __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(aSums, bSums), _mm_unpackhi_epi64(aSums, bSums));
      sums = _mm_srli_epi16(_mm_add_epi16(sums, half), AxisResampler::kWeightBits);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(target + t * 4), _mm_or_si128(_mm_packus_epi16(sums, sums), opaque));
    }
    if (t < targets) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + offsets[t]));
      __m128i sums = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_loadu_si128(weights)),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_loadu_si128(weights + 1)));
      sums = _mm_add_epi16(sums, _mm_srli_si128(sums, 8));
      sums = _mm_srli_epi16(_mm_add_epi16(sums, half), AxisResampler::kWeightBits);
      StorePixel(target + t * 4, static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sums, sums))) | kOpaque);
    }
  }

  int taps_ = 0;
  std::vector<std::uint32_t> offsets_;
  std::vector<std::uint16_t> vectorWeights_;
#endif

#if SW2_SCALING_AVX2
  // Enlarging, eight neighbouring targets draw on at most nine neighbouring source pixels:
  // two loads of eight cover them, and one permutation per load picks each target's left and
  // right pixel. Where the eight lefts are eight neighbours (all but one group when a row
  // grows by a pixel or two), the loads are the picks already. A row that is not a whole
  // number of groups ends with a group that overlaps the one before: it writes the same
  // values again, and no target is left to a slower path.
  struct Group {
    std::uint32_t sourceOffset;  // bytes to the first source pixel the group reads
    std::uint32_t targetOffset;  // bytes to its first target pixel
    bool straight;               // its picks are 0 to 7
  };

  // Per group: the eight picks, and each target's right weight times 128 (see BlendTwoRows),
  // laid out as the in-lane unpacks below leave the pixels: 0, 1, 4, 5, then 2, 3, 6, 7.
  void PrepareEightAtATime() {
    const std::vector<int> starts = OverlappingGroupStarts(axis_.targetSize(), 8);
    std::vector<Group> groups;
    std::vector<std::int32_t> picks(starts.size() * 8);
    std::vector<std::int16_t> factors(starts.size() * 32);
    constexpr int kUnpackOrder[8] = {0, 1, 4, 5, 2, 3, 6, 7};
    for (std::size_t g = 0; g < starts.size(); ++g) {
      const int base = axis_.first(starts[g]);
      bool straight = true;
      for (int j = 0; j < 8; ++j) {
        const int pick = axis_.first(starts[g] + j) - base;
        if (pick > 7) return;  // not enlarging after all: leave it to the two-at-a-time path
        picks[g * 8 + static_cast<std::size_t>(j)] = pick;
        straight = straight && pick == j;
      }
      for (int slot = 0; slot < 8; ++slot) {
        const std::uint16_t right = axis_.weights(starts[g] + kUnpackOrder[slot])[1];
        std::fill_n(factors.begin() + static_cast<std::ptrdiff_t>(g * 32 + static_cast<std::size_t>(slot) * 4), 4,
                    static_cast<std::int16_t>(right << 7));
      }
      groups.push_back({static_cast<std::uint32_t>(base) * 4, static_cast<std::uint32_t>(starts[g]) * 4, straight});
    }
    groups_ = std::move(groups);
    picks_ = std::move(picks);
    factors_ = std::move(factors);
  }

  // left + (right - left) * weight, rounded as the plain sums are (see BlendTwoRows). The
  // loads read up to the ninth pixel from the group's first: within the row's padding.
  __attribute__((target("avx2"))) void ResizeTwoTapsEightAtATime(const std::uint8_t* source,
                                                                 std::uint8_t* target) const {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
    const auto* picks = reinterpret_cast<const __m256i*>(picks_.data());
    const auto* factors = reinterpret_cast<const __m256i*>(factors_.data());
    for (const Group& group : groups_) {
      const std::uint8_t* base = source + group.sourceOffset;
      __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base));
      __m256i right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 4));
      if (!group.straight) {
        const __m256i pick = _mm256_loadu_si256(picks);
        left = _mm256_permutevar8x32_epi32(left, pick);
        right = _mm256_permutevar8x32_epi32(right, pick);
      }
      const __m256i leftLow = _mm256_unpacklo_epi8(left, zero);
      const __m256i leftHigh = _mm256_unpackhi_epi8(left, zero);
      const __m256i low = _mm256_add_epi16(
          leftLow, _mm256_mulhrs_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(right, zero), leftLow), _mm256_loadu_si256(factors)));
      const __m256i high = _mm256_add_epi16(
          leftHigh, _mm256_mulhrs_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(right, zero), leftHigh), _mm256_loadu_si256(factors + 1)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + group.targetOffset),
                          _mm256_or_si256(_mm256_packus_epi16(low, high), opaque));
      picks += 1;
      factors += 2;
    }
  }

  std::vector<Group> groups_;
  std::vector<std::int32_t> picks_;
  std::vector<std::int16_t> factors_;
#endif

  AxisResampler axis_;
};

PictureScaler::PictureScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                             std::uint8_t* target)
    : columns_(SharedResampler<RowResampler>(sourceWidth, targetWidth)),
      rowAxis_(SharedResampler<AxisResampler>(sourceHeight, targetHeight)),
      rows_(*rowAxis_),
      target_(target),
      targetRowBytes_(static_cast<std::size_t>(targetWidth) * 4) {
  if (!rows_.isIdentity()) {
    recentRows_.resize(targetRowBytes_ * static_cast<std::size_t>(rows_.maxTaps()));
    if (rows_.maxTaps() > 2) sums_.resize(targetRowBytes_);
  }
}

PictureScaler::~PictureScaler() = default;

void PictureScaler::AddRow(const std::uint8_t* row) {
  const int sourceRow = nextSourceRow_++;
  if (rows_.isIdentity()) {
    columns_->Resize(row, target_ + static_cast<std::size_t>(sourceRow) * targetRowBytes_);
    return;
  }
  const auto slots = static_cast<std::size_t>(rows_.maxTaps());
  const auto recent = [&](int r) { return recentRows_.data() + (static_cast<std::size_t>(r) % slots) * targetRowBytes_; };
  columns_->Resize(row, recent(sourceRow));

  // Every target row whose last source row this was. Rows' first and last source rows grow
  // with the target row, so the ones it needs are still among the recent ones.
  const std::size_t bytes = targetRowBytes_;
  for (; nextTargetRow_ < rows_.targetSize(); ++nextTargetRow_) {
    const int t = nextTargetRow_;
    const int first = rows_.first(t);
    const int count = rows_.count(t);
    if (first + count - 1 > sourceRow) break;
    WeighRows([&](int k) { return recent(first + k); }, rows_.weights(t), count, sums_.data(),
              target_ + static_cast<std::size_t>(t) * bytes, bytes);
  }
}

void ScalePicture(const std::uint8_t* source, int sourceWidth, int sourceHeight, std::size_t sourceStride,
                  std::uint8_t* target, int targetWidth, int targetHeight) {
  PictureScaler scaler(sourceWidth, sourceHeight, targetWidth, targetHeight, target);
  const std::size_t rowBytes = static_cast<std::size_t>(sourceWidth) * 4;
  std::vector<std::uint8_t> padded(rowBytes + PictureScaler::kRowPadding, 0);
  for (int y = 0; y < sourceHeight; ++y) {
    std::memcpy(padded.data(), source + static_cast<std::size_t>(y) * sourceStride, rowBytes);
    scaler.AddRow(padded.data());
  }
}

}  // namespace sw2
