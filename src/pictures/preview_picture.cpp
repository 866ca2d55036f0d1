#include "pictures/preview_picture.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <memory>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "pictures/picture_scaling.h"
#include "platform/errors.h"
#include "platform/named_resources.h"

namespace sw2 {
namespace {

// libjpeg reports failures through this; our jump buffer travels with it.
struct ErrorManager {
  jpeg_error_mgr library;  // first, so that libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
};

// libjpeg's own handler ends the process. Ours jumps back to DecodeGuarded, which turns
// msg_code into a JpegError once it is out of the library.
[[noreturn]] void JumpOut(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// A warning (level -1) means the data is damaged or cut off; the library would go on and
// fill in grey, but a half-grey preview would hide the fault. Trace messages are dropped.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) info->err->error_exit(info);
}

// Nothing goes to stderr: failures reach the user as JpegError.
void DropMessage(j_common_ptr) {}

// Owns the decompressor, so that every way out of decoding releases it. jpeg_destroy is
// safe on a decompressor that was never created (all zero).
struct Decompressor {
  jpeg_decompress_struct info{};
  ErrorManager errors{};

  Decompressor() {
    jpeg_std_error(&errors.library);
    errors.library.error_exit = JumpOut;
    errors.library.emit_message = OnMessage;
    errors.library.output_message = DropMessage;
    info.err = &errors.library;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

// What the guarded part creates, owned outside it so that a jump out of libjpeg skips no
// destructor.
struct DecodeState {
  std::unique_ptr<PictureScaler> scaler;
  // The rows libjpeg hands out at a time, padded for the scaler.
  std::unique_ptr<std::uint8_t[]> rows;
};

// Everything that may jump out of libjpeg. It holds no local with a destructor, so the
// longjmp back to its setjmp skips nothing; all state lives in the arguments.
// False when libjpeg gave up; its message code is then in the decoder's error manager.
bool DecodeGuarded(Decompressor& decoder, std::span<const std::uint8_t> jpeg, int areaWidth, int areaHeight,
                   DecodeState& state, PreviewPicture& picture) {
  jpeg_decompress_struct& info = decoder.info;
  if (setjmp(decoder.errors.jump) != 0) return false;

  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // Pixels in the order Format_RGB32 keeps them, straight from the library.
  info.out_color_space = JCS_EXT_BGRX;
  // The smallest reduction n/8 that still covers the area: the decoder then skips work for
  // pixels that scaling would throw away. A picture smaller than the area is decoded whole
  // and enlarged.
  info.scale_denom = 8;
  for (unsigned int numerator = 1; numerator <= 8; ++numerator) {
    info.scale_num = numerator;
    jpeg_calc_output_dimensions(&info);
    if (info.output_width >= static_cast<JDIMENSION>(areaWidth) &&
        info.output_height >= static_cast<JDIMENSION>(areaHeight)) {
      break;
    }
  }
  jpeg_start_decompress(&info);

  picture.width = areaWidth;
  picture.height = areaHeight;
  picture.pixels.resize(static_cast<std::size_t>(areaWidth) * static_cast<std::size_t>(areaHeight));
  if (info.output_width == static_cast<JDIMENSION>(areaWidth) && info.output_height == static_cast<JDIMENSION>(areaHeight)) {
    // Drawn at the area's size (the race pictures are): the rows go straight into
    // the picture, opaque already (libjpeg fills the X byte with 0xFF).
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(picture.pixels.data() + static_cast<std::size_t>(info.output_scanline) *
                                                                          static_cast<std::size_t>(areaWidth));
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
  }
  state.scaler = std::make_unique<PictureScaler>(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                                                 areaWidth, areaHeight,
                                                 reinterpret_cast<std::uint8_t*>(picture.pixels.data()));
  // Only the few rows libjpeg produces at once are held, in two sets: the scaler takes one
  // set while libjpeg fills the other, so it never reads rows the very moment they were
  // written (which stalls the loads on the stores still in flight).
  JSAMPROW rows[2][4];
  const std::size_t rowsAtOnce = std::min<std::size_t>(static_cast<std::size_t>(info.rec_outbuf_height), std::size(rows[0]));
  const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 4 + PictureScaler::kRowPadding;
  state.rows = std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes * rowsAtOnce * 2);
  for (std::size_t i = 0; i < rowsAtOnce * 2; ++i) rows[i / rowsAtOnce][i % rowsAtOnce] = state.rows.get() + i * rowBytes;

  std::size_t filling = 0;
  JDIMENSION waiting = 0;
  while (info.output_scanline < info.output_height) {
    const JDIMENSION got = jpeg_read_scanlines(&info, rows[filling], static_cast<JDIMENSION>(rowsAtOnce));
    for (JDIMENSION i = 0; i < waiting; ++i) state.scaler->AddRow(rows[1 - filling][i]);
    waiting = got;
    filling = 1 - filling;
  }
  for (JDIMENSION i = 0; i < waiting; ++i) state.scaler->AddRow(rows[1 - filling][i]);
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

PreviewPicture DecodeJpegToArea(std::span<const std::uint8_t> jpeg, int areaWidth, int areaHeight) {
  Decompressor decoder;
  DecodeState state;
  PreviewPicture picture;
  if (!DecodeGuarded(decoder, jpeg, areaWidth, areaHeight, state, picture)) {
    throw JpegError(decoder.errors.library.msg_code);
  }
  return picture;
}

std::optional<PreviewPicture> LoadJpegResource(const std::string& name, int areaWidth, int areaHeight) {
  if (!HasResource("JPEG", name)) return std::nullopt;
  return DecodeJpegToArea(FindResource("JPEG", name), areaWidth, areaHeight);
}

}  // namespace sw2
