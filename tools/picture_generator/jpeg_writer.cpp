#include "jpeg_writer.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <csetjmp>
#include <iterator>
#include <stdexcept>
#include <string>

namespace sw2::pictures {

namespace {

// The editor decodes dozens of these while the user scrolls, and in a
// progressive file the entropy decoding of each scan is what costs. libjpeg's
// default progressive script has ten scans, with successive approximation; we
// only want the file to be progressive, so we keep the fewest scans that
// allows: all DC coefficients at once, then each component's full AC band.
constexpr jpeg_scan_info kLeanScanScript[] = {
    {3, {0, 1, 2, 0}, 0, 0, 0, 0},
    {1, {0, 0, 0, 0}, 1, 63, 0, 0},
    {1, {1, 0, 0, 0}, 1, 63, 0, 0},
    {1, {2, 0, 0, 0}, 1, 63, 0, 0},
};

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's own handler calls exit(); we jump back instead so the caller can
// report which picture failed. No C++ object with a destructor lives in the
// frame that calls setjmp.
extern "C" void onJpegError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

bool compress(const QImage& rgb, int quality, unsigned char** buffer, unsigned long* size,
              ErrorManager* errors) {
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&errors->base);
    errors->base.error_exit = onJpegError;
    if (setjmp(errors->jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);

    cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
    cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);  // YCbCr output with a JFIF marker
    jpeg_set_quality(&cinfo, quality, TRUE);

    // 4:2:0, stated here rather than trusted to the defaults.
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    cinfo.optimize_coding = TRUE;
    // A script with AC-only scans is what switches libjpeg to progressive.
    cinfo.scan_info = kLeanScanScript;
    cinfo.num_scans = static_cast<int>(std::size(kLeanScanScript));

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg only reads the row; the signature is simply not const.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodeJpeg(const QImage& image, int quality) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ErrorManager errors{};
    const bool ok = compress(rgb, quality, &buffer, &size, &errors);
    std::vector<std::uint8_t> bytes;
    if (ok) {
        bytes.assign(buffer, buffer + size);
    }
    std::free(buffer);  // jpeg_mem_dest allocates with malloc
    if (!ok) {
        throw std::runtime_error(std::string("JPEG encoding failed: ") + errors.message);
    }
    return bytes;
}

}  // namespace sw2::pictures
