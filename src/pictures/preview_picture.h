#pragma once
// The preview pictures of the car and race boxes, decoded from the JPEG resources the program
// carries and fitted to the preview area. Nothing is cached: each call decodes anew, which is
// quick enough to run on every keystroke in a box.
#include <cstdint>
#include <optional>
#include <span>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sw2 {

// Gives elements without zeroing them when a vector is resized: every pixel of a picture is
// written by the decoder or the scaler, and zeroing it first cost a tenth of a decode.
template <typename T>
struct UnzeroedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnzeroedAllocator<U>;
  };
  UnzeroedAllocator() = default;
  template <typename U>
  UnzeroedAllocator(const UnzeroedAllocator<U>&) noexcept {}

  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

// The preview area of the window, in pixels.
inline constexpr int kPreviewWidth = 193;
inline constexpr int kPreviewHeight = 150;

// A decoded picture: `width` × `height` pixels, row after row, top first. Each pixel is
// 0xFFRRGGBB, i.e. bytes B, G, R, 0xFF in memory on a little-endian machine, which is
// QImage::Format_RGB32, so the window can show it without converting.
struct PreviewPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t, UnzeroedAllocator<std::uint32_t>> pixels;
};

// Decodes `jpeg` and scales it smoothly to exactly `areaWidth` × `areaHeight` (both at least 1),
// proportions not kept. The decoder already shrinks by the largest factor n/8 that keeps the
// picture at least as large as the area; the rest is averaged (shrinking) or interpolated
// (enlarging). Throws JpegError with the decoder's message code ("JPEG error #<code>") when
// the data is not a picture it can read cleanly: damaged and cut-off pictures are errors,
// also where the decoder would merely warn and fill the missing part with grey.
//
// On Windows the decoder is the system's own (WIC, pictures/windows/preview_picture.cpp): it
// decodes at full size, the same scaling follows, and the code in JpegError is WIC's HRESULT
// (a negative number: WINCODEC_ERR_* and other HRESULTs). COM is set up there by a thread of
// its own (pictures/windows/wic_thread.h): call it from a thread that has not set up COM itself.
PreviewPicture DecodeJpegToArea(std::span<const std::uint8_t> jpeg, int areaWidth, int areaHeight);

// DecodeJpegToArea on the JPEG resource `name` (letter case ignored: "Car05" is CAR05).
// No value when the program carries no such picture ("Car9", "Car53", "Race-1"): the window
// then clears the preview. Throws JpegError for a resource that cannot be decoded.
std::optional<PreviewPicture> LoadJpegResource(const std::string& name, int areaWidth, int areaHeight);

}  // namespace sw2
