#pragma once
// Smooth resizing of one plane of 8-bit samples (a colour component of a JPEG picture before
// its colours are converted) to any size, with the arithmetic of PictureScaler: along the
// width first, rounded to 8 bits, then along the height.
//
// A picture that is enlarged is cheapest scaled while its colours are still in planes: the
// luma plane has one byte a pixel where converted pixels have four, and the colour planes
// of a JPEG are mostly smaller still, so scaling them straight to the target size also
// takes the place of the decoder's own enlarging of them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sw2 {

class AxisResampler;

class PlaneScaler {
 public:
  // A source row handed to AddRow must stay readable this many bytes past its last sample,
  // so that the row can be read in whole vectors. What those bytes hold does not matter.
  static constexpr std::size_t kRowPadding = 32;

  // The spans are how many source samples the target stands for along each axis (see
  // AxisResampler): a colour plane halved from a picture 191 pixels wide holds 96 samples,
  // the last standing for one pixel, and spans 95.5. Only the last `keptRows` source rows are
  // kept (by default all of them): a target row must be made before a row it draws from
  // is dropped.
  PlaneScaler(int sourceWidth, int sourceHeight, double sourceSpanWidth, double sourceSpanHeight, int targetWidth,
              int targetHeight, int keptRows = 0);
  ~PlaneScaler();
  PlaneScaler(const PlaneScaler&) = delete;
  PlaneScaler& operator=(const PlaneScaler&) = delete;

  // The next source row, top first; `sourceHeight` calls in all.
  void AddRow(const std::uint8_t* row);

  // Whether every source row that target row `targetRow` draws from has been added.
  bool HasRowsFor(int targetRow) const;
  // Target row `targetRow`, `targetWidth` samples, into `out`. Throws std::logic_error when
  // a source row it draws from has not been added or is no longer kept.
  void MakeRow(int targetRow, std::uint8_t* out);

 private:
  class RowResampler;

  std::uint8_t* Resized(int sourceRow) const;

  // Shared between scalers of the same sizes (see SharedResampler).
  std::shared_ptr<const RowResampler> columns_;
  std::shared_ptr<const AxisResampler> rows_;
  std::size_t targetWidth_;
  // The kept source rows, resized along the width: row r in slot r % keptRows_.
  std::unique_ptr<std::uint8_t[]> resized_;
  int keptRows_;
  int addedRows_ = 0;
  std::vector<std::uint16_t> sums_;  // for rows drawn from more than two source rows
};

}  // namespace sw2
