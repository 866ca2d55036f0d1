#include "pictures/preview_picture.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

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

// Everything that may jump out of libjpeg. It holds no local with a destructor, so the jump
// back to its setjmp skips nothing; the picture it fills lives outside. False when libjpeg
// gave up; its message code is then in the decoder's error manager.
bool DecodeGuarded(Decompressor& decoder, std::span<const std::uint8_t> jpeg, PreviewPicture& picture) {
  jpeg_decompress_struct& info = decoder.info;
  if (setjmp(decoder.errors.jump) != 0) return false;

  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // Pixels in the order Format_RGB32 keeps them, opaque (libjpeg fills the X byte with 0xFF),
  // straight from the library into the picture.
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.pixels.resize(static_cast<std::size_t>(info.output_width) * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(picture.pixels.data() +
                                              static_cast<std::size_t>(info.output_scanline) * info.output_width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

PreviewPicture DecodeJpeg(std::span<const std::uint8_t> jpeg) {
  Decompressor decoder;
  PreviewPicture picture;
  if (!DecodeGuarded(decoder, jpeg, picture)) throw JpegError(decoder.errors.library.msg_code);
  return picture;
}

std::optional<PreviewPicture> LoadJpegResource(const std::string& name) {
  if (!HasResource("JPEG", name)) return std::nullopt;
  return DecodeJpeg(FindResource("JPEG", name));
}

}  // namespace sw2
