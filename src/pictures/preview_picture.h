#pragma once
// The preview pictures of the car and race boxes, decoded from the JPEG resources the program
// carries. They are stored at the size the window shows them in at 96 dpi (193 × 150), so a
// decode is all a preview needs there; a window that shows them larger (a scaled screen)
// scales with its own toolkit.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sw2 {

// A decoded picture: `width` × `height` pixels, row after row, top first. Each pixel is
// 0xFFRRGGBB, i.e. bytes B, G, R, 0xFF in memory on a little-endian machine, which is
// QImage::Format_RGB32 and a 32-bit device-independent bitmap, so either window shows it
// without converting.
struct PreviewPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Decodes `jpeg` (baseline or progressive) at its own size. Throws JpegError with the
// decoder's message code ("JPEG error #<code>") when the data is not a picture it can read
// cleanly: damaged and cut-off pictures are errors, also where the decoder would merely warn
// and fill the missing part with grey.
//
// On Windows the decoder is the system's own (WIC, pictures/windows/preview_picture.cpp), and
// the code in JpegError is WIC's HRESULT (a negative number: WINCODEC_ERR_* and other
// HRESULTs). COM is set up there by a thread of its own (pictures/windows/wic_thread.h): call
// it from a thread that has not set up COM itself.
PreviewPicture DecodeJpeg(std::span<const std::uint8_t> jpeg);

// DecodeJpeg on the JPEG resource `name` (letter case ignored: "Car05" is CAR05).
// No value when the program carries no such picture ("Car9", "Car53", "Race-1"): the window
// then clears the preview. Throws JpegError for a resource that cannot be decoded.
std::optional<PreviewPicture> LoadJpegResource(const std::string& name);

}  // namespace sw2
