#pragma once
// The floor the preview decode is held against: libjpeg-turbo's plain decode of the whole
// picture at full size, into a fresh 32-bit buffer (allocated, not zeroed), as a decode that
// hands out its picture must.
#include <jpeglib.h>

#include <cstdint>
#include <memory>
#include <span>

inline std::unique_ptr<std::uint8_t[]> DecodeFullSize(std::span<const std::uint8_t> jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
  auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(stride * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.get() + info.output_scanline * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixels;
}
