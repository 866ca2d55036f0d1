#include "pictures/preview_picture.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <memory>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "pictures/picture_scaling.h"
#include "pictures/plane_scaling.h"
#include "pictures/ycbcr_conversion.h"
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
  std::unique_ptr<PlaneScaler> planes[3];
  // The rows libjpeg hands out at a time, padded for the scalers, and the rows of the
  // three planes at the area's width.
  std::unique_ptr<std::uint8_t[]> rows;
};

// The functions below hold no local with a destructor, so the longjmp back to
// DecodeGuarded's setjmp skips nothing; all state lives in the arguments.

std::uint32_t* RowOf(PreviewPicture& picture, JDIMENSION row) {
  return picture.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width);
}

// Drawn at the area's size (the race pictures are): the rows go straight into the picture,
// opaque already (libjpeg fills the X byte with 0xFF).
void DecodeAtAreaSize(jpeg_decompress_struct& info, PreviewPicture& picture) {
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(RowOf(picture, info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
}

// Enlarged on both axes (the car pictures are): the three colour planes are scaled to the
// area as libjpeg decodes them, each target row is converted as soon as all three have it.
// The colour planes of a 4:2:0 picture go from a quarter of the pixels to the area at once,
// in place of libjpeg's own enlarging of them to the picture's size.
void DecodePlanesToArea(jpeg_decompress_struct& info, DecodeState& state, PreviewPicture& picture) {
  info.raw_data_out = TRUE;
  jpeg_start_decompress(&info);
  const auto width = static_cast<std::size_t>(picture.width);
  std::size_t rowBytes[3];
  std::size_t bytes = width * 3;
  for (int c = 0; c < 3; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    rowBytes[c] = static_cast<std::size_t>(component.width_in_blocks) * DCTSIZE + PlaneScaler::kRowPadding;
    bytes += rowBytes[c] * static_cast<std::size_t>(component.v_samp_factor) * DCTSIZE;
    const double spanWidth =
        static_cast<double>(info.image_width) * component.h_samp_factor / info.max_h_samp_factor;
    const double spanHeight =
        static_cast<double>(info.image_height) * component.v_samp_factor / info.max_v_samp_factor;
    // Kept: the rows of one call, and the few before them that the next target row may still
    // draw from (at most half the plane's sampling factor and two more, as the planes come
    // in step down the picture).
    const int rowsAtOnce = component.v_samp_factor * DCTSIZE;
    state.planes[c] = std::make_unique<PlaneScaler>(static_cast<int>(component.downsampled_width),
                                                    static_cast<int>(component.downsampled_height), spanWidth,
                                                    spanHeight, picture.width, picture.height, rowsAtOnce + 4);
  }
  state.rows = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
  // libjpeg hands out one row of blocks at a time: up to MAX_SAMP_FACTOR * DCTSIZE rows a plane.
  JSAMPROW rows[3][MAX_SAMP_FACTOR * DCTSIZE];
  JSAMPARRAY planes[3] = {rows[0], rows[1], rows[2]};
  std::uint8_t* lines[3];
  std::uint8_t* next = state.rows.get();
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < info.comp_info[c].v_samp_factor * DCTSIZE; ++i, next += rowBytes[c]) rows[c][i] = next;
  }
  for (int c = 0; c < 3; ++c, next += width) lines[c] = next;

  JDIMENSION added[3] = {0, 0, 0};
  int converted = 0;
  while (info.output_scanline < info.output_height) {
    jpeg_read_raw_data(&info, planes, static_cast<JDIMENSION>(info.max_v_samp_factor * DCTSIZE));
    for (int c = 0; c < 3; ++c) {
      const jpeg_component_info& component = info.comp_info[c];
      for (int i = 0; i < component.v_samp_factor * DCTSIZE && added[c] < component.downsampled_height; ++i, ++added[c]) {
        state.planes[c]->AddRow(rows[c][i]);
      }
    }
    for (; converted < picture.height && state.planes[0]->HasRowsFor(converted) &&
           state.planes[1]->HasRowsFor(converted) && state.planes[2]->HasRowsFor(converted);
         ++converted) {
      for (int c = 0; c < 3; ++c) state.planes[c]->MakeRow(converted, lines[c]);
      YCbCrToBgrx(lines[0], lines[1], lines[2], RowOf(picture, static_cast<JDIMENSION>(converted)), picture.width);
    }
  }
}

// Any other size: libjpeg's pixels are scaled as they come.
void DecodePixelsToArea(jpeg_decompress_struct& info, DecodeState& state, PreviewPicture& picture) {
  jpeg_start_decompress(&info);
  state.scaler = std::make_unique<PictureScaler>(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                                                 picture.width, picture.height,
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
}

// Everything that may jump out of libjpeg. False when libjpeg gave up; its message code is
// then in the decoder's error manager.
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

  picture.width = areaWidth;
  picture.height = areaHeight;
  picture.pixels.resize(static_cast<std::size_t>(areaWidth) * static_cast<std::size_t>(areaHeight));
  const auto width = static_cast<JDIMENSION>(areaWidth);
  const auto height = static_cast<JDIMENSION>(areaHeight);
  if (info.output_width == width && info.output_height == height) {
    DecodeAtAreaSize(info, picture);
  } else if (info.output_width <= width && info.output_height <= height && info.jpeg_color_space == JCS_YCbCr &&
             info.num_components == 3) {
    DecodePlanesToArea(info, state, picture);
  } else {
    DecodePixelsToArea(info, state, picture);
  }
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
