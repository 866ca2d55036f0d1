#include "pictures/plane_scaling.h"

#include <stdexcept>
#include <string>

#include "pictures/picture_scaling.h"
#include "pictures/row_blending.h"
#include "pictures/shared_resampler.h"

// Where the processor has AVX2, enlarging takes sixteen targets at a time.
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define SW2_PLANES_AVX2 1
#endif

namespace sw2 {

// Resizes one row of samples along its width.
class PlaneScaler::RowResampler {
 public:
  RowResampler(int sourceWidth, int targetWidth, double sourceSpan) : axis_(sourceWidth, targetWidth, sourceSpan) {
#if SW2_PLANES_AVX2
    if (axis_.maxTaps() == 2 && __builtin_cpu_supports("avx2")) PrepareSixteenAtATime();
#endif
  }

  void Resize(const std::uint8_t* source, std::uint8_t* target) const {
#if SW2_PLANES_AVX2
    if (!groups_.empty()) return ResizeSixteenAtATime(source, target);
#endif
    ResizeAnyTaps(source, target);
  }

 private:
  void ResizeAnyTaps(const std::uint8_t* source, std::uint8_t* target) const {
    for (int t = 0; t < axis_.targetSize(); ++t) {
      const std::uint8_t* sample = source + axis_.first(t);
      const std::uint16_t* weights = axis_.weights(t);
      std::uint32_t sum = 1u << (AxisResampler::kWeightBits - 1);
      for (int k = 0, count = axis_.count(t); k < count; ++k) sum += sample[k] * std::uint32_t{weights[k]};
      target[t] = static_cast<std::uint8_t>(sum >> AxisResampler::kWeightBits);
    }
  }

#if SW2_PLANES_AVX2
  // Enlarging, sixteen neighbouring targets draw on at most seventeen neighbouring samples:
  // a shuffle of the sixteen from the group's first picks each target's left sample, the
  // same shuffle of the sixteen from the next one its right. A row that is not a whole
  // number of groups ends with a group that overlaps the one before: it writes the same
  // values again, and no target is left to a slower path.
  struct Group {
    std::uint32_t source;  // the group's first source sample
    std::uint32_t target;  // its first target
  };

  // Per group: the sixteen picks, and each target's right weight times 128 (the blend is
  // left + (right - left) * weight, as in BlendTwoRows).
  void PrepareSixteenAtATime() {
    const std::vector<int> starts = OverlappingGroupStarts(axis_.targetSize(), 16);
    std::vector<Group> groups;
    std::vector<std::uint8_t> picks(starts.size() * 16);
    std::vector<std::int16_t> factors(starts.size() * 16);
    for (std::size_t g = 0; g < starts.size(); ++g) {
      const int base = axis_.first(starts[g]);
      for (int j = 0; j < 16; ++j) {
        const int t = starts[g] + j;
        const int pick = axis_.first(t) - base;
        if (pick > 15) return;  // not enlarging after all: leave it to the plain path
        picks[g * 16 + static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(pick);
        factors[g * 16 + static_cast<std::size_t>(j)] = static_cast<std::int16_t>(axis_.weights(t)[1] << 7);
      }
      groups.push_back({static_cast<std::uint32_t>(base), static_cast<std::uint32_t>(starts[g])});
    }
    groups_ = std::move(groups);
    picks_ = std::move(picks);
    factors_ = std::move(factors);
  }

  // The loads read up to sixteen samples past the group's first: within the row's padding.
  __attribute__((target("avx2"))) void ResizeSixteenAtATime(const std::uint8_t* source, std::uint8_t* target) const {
    const auto* picks = reinterpret_cast<const __m128i*>(picks_.data());
    const auto* factors = reinterpret_cast<const __m256i*>(factors_.data());
    for (const Group& group : groups_) {
      const std::uint8_t* base = source + group.source;
      const __m128i pick = _mm_loadu_si128(picks++);
      const __m256i left =
          _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base)), pick));
      const __m256i right =
          _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 1)), pick));
      const __m256i sums =
          _mm256_add_epi16(left, _mm256_mulhrs_epi16(_mm256_sub_epi16(right, left), _mm256_loadu_si256(factors++)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(target + group.target),
                       _mm_packus_epi16(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1)));
    }
  }

  std::vector<Group> groups_;
  std::vector<std::uint8_t> picks_;
  std::vector<std::int16_t> factors_;
#endif

  AxisResampler axis_;
};

PlaneScaler::PlaneScaler(int sourceWidth, int sourceHeight, double sourceSpanWidth, double sourceSpanHeight,
                         int targetWidth, int targetHeight, int keptRows)
    : columns_(SharedResampler<RowResampler>(sourceWidth, targetWidth, sourceSpanWidth)),
      rows_(SharedResampler<AxisResampler>(sourceHeight, targetHeight, sourceSpanHeight)),
      targetWidth_(static_cast<std::size_t>(targetWidth)),
      keptRows_(keptRows > 0 && keptRows < sourceHeight ? keptRows : sourceHeight) {
  resized_ = std::make_unique_for_overwrite<std::uint8_t[]>(targetWidth_ * static_cast<std::size_t>(keptRows_));
  if (rows_->maxTaps() > 2) sums_.resize(targetWidth_);
}

PlaneScaler::~PlaneScaler() = default;

std::uint8_t* PlaneScaler::Resized(int sourceRow) const {
  return resized_.get() + static_cast<std::size_t>(sourceRow % keptRows_) * targetWidth_;
}

void PlaneScaler::AddRow(const std::uint8_t* row) { columns_->Resize(row, Resized(addedRows_++)); }

bool PlaneScaler::HasRowsFor(int targetRow) const {
  return rows_->first(targetRow) + rows_->count(targetRow) <= addedRows_;
}

void PlaneScaler::MakeRow(int targetRow, std::uint8_t* out) {
  const int first = rows_->first(targetRow);
  const int count = rows_->count(targetRow);
  if (first + count > addedRows_ || first < addedRows_ - keptRows_) {
    throw std::logic_error("PlaneScaler: target row " + std::to_string(targetRow) + " draws from rows not held");
  }
  WeighRows([&](int k) { return Resized(first + k); }, rows_->weights(targetRow), count, sums_.data(), out,
            targetWidth_);
}

}  // namespace sw2
