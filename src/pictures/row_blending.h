#pragma once
// The vertical pass of the scalers: target rows made from rows already resized along the
// width, byte by byte, with weights of AxisResampler::kWeightBits fraction bits. What the
// bytes are (B, G, R, X pixels or samples of one colour plane) does not matter.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sw2 {

// out = (a * weightA + b * weightB) / 256, rounded; weightA + weightB = 256. `out` is
// neither `a` nor `b`.
void BlendTwoRows(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t weightA, std::uint16_t weightB,
                  std::uint8_t* out, std::size_t bytes);

// Any number of rows: StartSums with the first, AddToSums with each further one, then
// FinishSums; the weights add up to 256.
void StartSums(const std::uint8_t* a, std::uint16_t weight, std::uint16_t* sums, std::size_t bytes);
void AddToSums(const std::uint8_t* a, std::uint16_t weight, std::uint16_t* sums, std::size_t bytes);
void FinishSums(const std::uint16_t* sums, std::uint8_t* out, std::size_t bytes);

// One target row from the `count` source rows `sourceRow(0)` to `sourceRow(count - 1)` and
// their weights, by the cheapest of the above. `sums` has room for `bytes` values when
// count is above two.
template <typename SourceRow>
void WeighRows(SourceRow sourceRow, const std::uint16_t* weights, int count, std::uint16_t* sums, std::uint8_t* out,
               std::size_t bytes) {
  if (count == 1) {
    std::memcpy(out, sourceRow(0), bytes);
  } else if (count == 2) {
    BlendTwoRows(sourceRow(0), sourceRow(1), weights[0], weights[1], out, bytes);
  } else {
    StartSums(sourceRow(0), weights[0], sums, bytes);
    for (int k = 1; k < count; ++k) AddToSums(sourceRow(k), weights[k], sums, bytes);
    FinishSums(sums, out, bytes);
  }
}

}  // namespace sw2
