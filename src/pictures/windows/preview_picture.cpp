// The preview pictures on Windows: the system's own JPEG decoder (WIC) instead of
// libjpeg-turbo, then the same smooth scaling to the preview area as on Linux, so a picture
// comes out at the same size with the same resampling everywhere. COM is set up by a thread of
// its own (wic_thread.h), never by the window's thread.
#include "pictures/preview_picture.h"

#include <windows.h>
#include <wincodec.h>
// windows.h names FindResourceA so; ours is sw2::FindResource.
#undef FindResource

#include <algorithm>
#include <memory>
#include <vector>

#include "pictures/picture_scaling.h"
#include "pictures/windows/wic_thread.h"
#include "platform/errors.h"
#include "platform/named_resources.h"

namespace sw2 {
namespace {

// Releases a COM interface when it goes.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  Interface** out() { return &pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

// A failed WIC call ends the decode with its HRESULT as the decoder's code, so the player
// reads "JPEG error #<code>" as with the decoder on Linux.
void Check(HRESULT result) {
  if (FAILED(result)) throw JpegError(static_cast<int>(result));
}

// Whether the data ends with the end-of-picture marker (FF D9), trailing zero bytes aside.
// WIC on Windows decodes a cut-off picture without complaint and fills the rest with grey,
// which would hide the fault; libjpeg on Linux reports it, and so does this.
bool EndsWithEndMarker(std::span<const std::uint8_t> jpeg) {
  std::size_t end = jpeg.size();
  while (end > 0 && jpeg[end - 1] == 0x00) --end;
  return end >= 2 && jpeg[end - 2] == 0xFF && jpeg[end - 1] == 0xD9;
}

PreviewPicture DecodeWithWic(IWICImagingFactory* factory, std::span<const std::uint8_t> jpeg, int areaWidth,
                             int areaHeight) {
  // WIC reads the bytes where they are (never empty here: they end with the end marker).
  ComPointer<IWICStream> stream;
  Check(factory->CreateStream(stream.out()));
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(jpeg.data()), static_cast<DWORD>(jpeg.size())));
  ComPointer<IWICBitmapDecoder> decoder;
  // The JPEG decoder by name: other formats' bytes are not pictures of ours.
  Check(factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, decoder.out()));
  Check(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand));
  ComPointer<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, frame.out()));
  UINT width = 0;
  UINT height = 0;
  Check(frame->GetSize(&width, &height));
  if (width == 0 || height == 0 || width > 16384 || height > 16384) throw JpegError(static_cast<int>(WINCODEC_ERR_BADIMAGE));
  ComPointer<IWICFormatConverter> converter;
  Check(factory->CreateFormatConverter(converter.out()));
  // 32bppBGR: bytes B, G, R, X, the order the scaler takes and the window shows.
  Check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                              WICBitmapPaletteTypeCustom));
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  PreviewPicture picture;
  picture.width = areaWidth;
  picture.height = areaHeight;
  picture.pixels.resize(static_cast<std::size_t>(areaWidth) * static_cast<std::size_t>(areaHeight));
  if (width == static_cast<UINT>(areaWidth) && height == static_cast<UINT>(areaHeight)) {
    // Drawn at the area's size (the race pictures are): copied out straight into the
    // picture, then made opaque, as WIC leaves the X byte as it likes.
    Check(converter->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(stride * height),
                                reinterpret_cast<BYTE*>(picture.pixels.data())));
    for (std::uint32_t& pixel : picture.pixels) pixel |= 0xFF000000u;
    return picture;
  }
  // The rows reach the scaler a band at a time, copied out into a buffer of one band: no copy
  // of the whole picture is made. The scaler may read a whole vector past a row's last pixel;
  // the buffer is not zeroed, as WIC writes every pixel and what the padding holds does not matter.
  constexpr UINT kBandRows = 16;
  const auto band = std::make_unique_for_overwrite<std::uint8_t[]>(stride * kBandRows + PictureScaler::kRowPadding);
  PictureScaler scaler(static_cast<int>(width), static_cast<int>(height), areaWidth, areaHeight,
                       reinterpret_cast<std::uint8_t*>(picture.pixels.data()));
  for (UINT top = 0; top < height; top += kBandRows) {
    const UINT rows = std::min(kBandRows, height - top);
    const WICRect area{0, static_cast<INT>(top), static_cast<INT>(width), static_cast<INT>(rows)};
    Check(converter->CopyPixels(&area, static_cast<UINT>(stride), static_cast<UINT>(stride * rows), band.get()));
    for (UINT row = 0; row < rows; ++row) scaler.AddRow(band.get() + row * stride);
  }
  return picture;
}

}  // namespace

PreviewPicture DecodeJpegToArea(std::span<const std::uint8_t> jpeg, int areaWidth, int areaHeight) {
  if (!EndsWithEndMarker(jpeg)) throw JpegError(static_cast<int>(WINCODEC_ERR_BADSTREAMDATA));
  return DecodeWithWic(&wic::Factory(), jpeg, areaWidth, areaHeight);
}

std::optional<PreviewPicture> LoadJpegResource(const std::string& name, int areaWidth, int areaHeight) {
  if (!HasResource("JPEG", name)) return std::nullopt;
  return DecodeJpegToArea(FindResource("JPEG", name), areaWidth, areaHeight);
}

}  // namespace sw2
