// The scalers read a source row in whole vectors, as far as its padding and no further: each
// row here ends its padding at a page the process may not read, so a read past it ends the
// test with a fault.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pictures/picture_scaling.h"
#include "pictures/plane_scaling.h"

namespace sw2 {
namespace {

// Room for `bytes` that end right before an unreadable page.
class GuardedRow {
 public:
  explicit GuardedRow(std::size_t bytes) : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    pages_ = (bytes + page_ - 1) / page_ + 1;
    void* mapped = mmap(nullptr, pages_ * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::runtime_error("mmap failed");
    base_ = static_cast<std::uint8_t*>(mapped);
    std::uint8_t* guard = base_ + (pages_ - 1) * page_;
    if (mprotect(guard, page_, PROT_NONE) != 0) throw std::runtime_error("mprotect failed");
    row_ = guard - bytes;
    std::memset(row_, 0x5A, bytes);
  }
  ~GuardedRow() { munmap(base_, pages_ * page_); }
  GuardedRow(const GuardedRow&) = delete;
  GuardedRow& operator=(const GuardedRow&) = delete;
  const std::uint8_t* row() const { return row_; }

 private:
  std::size_t page_;
  std::size_t pages_ = 0;
  std::uint8_t* base_ = nullptr;
  std::uint8_t* row_ = nullptr;
};

TEST(RowPadding, NeitherScalerReadsPastIt) {
  for (const int sourceWidth : {1, 2, 3, 5, 8, 9, 15, 16, 17, 96, 191, 192, 640}) {
    for (const int targetWidth : {1, 2, 9, 16, 17, 193, 700}) {
      SCOPED_TRACE(std::to_string(sourceWidth) + " to " + std::to_string(targetWidth));
      const GuardedRow pixels(static_cast<std::size_t>(sourceWidth) * 4 + PictureScaler::kRowPadding);
      std::vector<std::uint8_t> target(static_cast<std::size_t>(targetWidth) * 4);
      PictureScaler(sourceWidth, 1, targetWidth, 1, target.data()).AddRow(pixels.row());
      EXPECT_EQ(target[3], 0xFF);

      const GuardedRow samples(static_cast<std::size_t>(sourceWidth) + PlaneScaler::kRowPadding);
      PlaneScaler plane(sourceWidth, 1, 0, 0, targetWidth, 1);
      plane.AddRow(samples.row());
      std::vector<std::uint8_t> out(static_cast<std::size_t>(targetWidth));
      plane.MakeRow(0, out.data());
      EXPECT_EQ(out[0], 0x5A);
    }
  }
}

}  // namespace
}  // namespace sw2
