#pragma once
// Smooth resizing of pictures held as 32-bit pixels in memory order B, G, R, X, to any size,
// proportions not kept. Shrinking averages the area each target pixel covers; enlarging
// interpolates linearly between the two nearest source pixels. Every target pixel gets
// X = 0xFF, whatever the source held there.
//
// PictureScaler takes the source a row at a time, so the decoder can hand over each row the
// moment it has it: the picture is resized along the row at once, and a target row is
// finished as soon as the last source row it draws from has arrived. Nothing of the source's
// size is ever held.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sw2 {

// How each target position along one axis is made from source positions.
class AxisResampler {
 public:
  // Both sizes at least 1. The target stands for `sourceSpan` source positions from the
  // first on (by default, all of them): a plane of samples that stand for two pixels each
  // has a last one that stands for one pixel when the picture's size is odd, and spans half
  // a sample less than it holds.
  AxisResampler(int sourceSize, int targetSize, double sourceSpan = 0);

  int sourceSize() const { return sourceSize_; }
  int targetSize() const { return static_cast<int>(first_.size()); }
  // Same size: every target position is its source position.
  bool isIdentity() const { return sourceSize_ == targetSize() && sourceSpan_ == sourceSize_; }

  // Weights are fixed point with this many fraction bits; those of one target sum to exactly
  // one, which keeps every weighted sum of 8-bit values within 16 bits.
  static constexpr int kWeightBits = 8;

  // Target `t` is the weighted sum of the count(t) source positions from first(t) on; the
  // first and last of them grow with t.
  int first(int target) const { return first_[static_cast<std::size_t>(target)]; }
  int count(int target) const { return count_[static_cast<std::size_t>(target)]; }
  const std::uint16_t* weights(int target) const {
    return weights_.data() + static_cast<std::size_t>(target) * static_cast<std::size_t>(maxTaps_);
  }
  // The largest count; weights() has this many entries per target, zero past count().
  int maxTaps() const { return maxTaps_; }

 private:
  int sourceSize_;
  double sourceSpan_;
  int maxTaps_ = 0;
  std::vector<int> first_;
  std::vector<int> count_;
  std::vector<std::uint16_t> weights_;
};

// Where groups of `size` neighbouring targets start that cover all `targets`: a whole number
// of groups, and when that leaves some over, one more that overlaps the one before (the
// vector paths write such targets twice, with the same values). None when there are fewer
// targets than one group.
std::vector<int> OverlappingGroupStarts(int targets, int size);

class PictureScaler {
 public:
  // A source row handed to AddRow must stay readable this many bytes past its last pixel, so
  // that the row can be read in whole vectors. What those bytes hold does not matter.
  static constexpr std::size_t kRowPadding = 32;

  // Fills `target`: `targetWidth` × `targetHeight` pixels, rows packed one after another.
  PictureScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, std::uint8_t* target);
  ~PictureScaler();
  PictureScaler(const PictureScaler&) = delete;
  PictureScaler& operator=(const PictureScaler&) = delete;

  // The next source row, top first; `sourceHeight` calls in all complete the target.
  void AddRow(const std::uint8_t* row);

 private:
  class RowResampler;

  // How each size is resized, worked out once per pair of sizes and shared (a picture box
  // shows pictures of a few sizes only, and working it out cost a sixth of the resizing).
  std::shared_ptr<const RowResampler> columns_;
  std::shared_ptr<const AxisResampler> rowAxis_;
  const AxisResampler& rows_;
  std::uint8_t* target_;
  std::size_t targetRowBytes_;
  // The last rows resized along the width, as many as one target row draws from, by
  // source row number modulo their count.
  std::vector<std::uint8_t> recentRows_;
  std::vector<std::uint16_t> sums_;
  int nextSourceRow_ = 0;
  int nextTargetRow_ = 0;
};

// The whole picture at once: `sourceWidth` × `sourceHeight` pixels, rows `sourceStride` bytes
// apart (no padding needed), to `targetWidth` × `targetHeight` packed pixels.
void ScalePicture(const std::uint8_t* source, int sourceWidth, int sourceHeight, std::size_t sourceStride,
                  std::uint8_t* target, int targetWidth, int targetHeight);

}  // namespace sw2
