// The preview pictures on Windows: the system's own JPEG decoder (WIC) instead of
// libjpeg-turbo. COM is set up by a thread of its own (wic_thread.h), never by the window's
// thread.
#include "pictures/preview_picture.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>
// windows.h names FindResourceA so; ours is sw2::FindResource.
#undef FindResource

#include "pictures/windows/wic_thread.h"
#include "platform/errors.h"
#include "platform/named_resources.h"

namespace sw2 {
namespace {

using Microsoft::WRL::ComPtr;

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

}  // namespace

PreviewPicture DecodeJpeg(std::span<const std::uint8_t> jpeg) {
  if (!EndsWithEndMarker(jpeg)) throw JpegError(static_cast<int>(WINCODEC_ERR_BADSTREAMDATA));
  IWICImagingFactory& factory = wic::Factory();
  // WIC reads the bytes where they are (never empty here: they end with the end marker).
  ComPtr<IWICStream> stream;
  Check(factory.CreateStream(&stream));
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(jpeg.data()), static_cast<DWORD>(jpeg.size())));
  ComPtr<IWICBitmapDecoder> decoder;
  // The JPEG decoder by name: other formats' bytes are not pictures of ours.
  Check(factory.CreateDecoder(GUID_ContainerFormatJpeg, nullptr, &decoder));
  Check(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand));
  ComPtr<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, &frame));
  UINT width = 0;
  UINT height = 0;
  Check(frame->GetSize(&width, &height));
  if (width == 0 || height == 0 || width > 16384 || height > 16384) throw JpegError(static_cast<int>(WINCODEC_ERR_BADIMAGE));
  ComPtr<IWICFormatConverter> converter;
  Check(factory.CreateFormatConverter(&converter));
  // 32bppBGR: bytes B, G, R, X, the order the window shows.
  Check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                              WICBitmapPaletteTypeCustom));
  PreviewPicture picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.pixels.resize(static_cast<std::size_t>(width) * height);
  const UINT stride = width * 4;
  Check(converter->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(picture.pixels.data())));
  // WIC leaves the X byte as it likes; the window blits the pixels as they are.
  for (std::uint32_t& pixel : picture.pixels) pixel |= 0xFF000000u;
  return picture;
}

std::optional<PreviewPicture> LoadJpegResource(const std::string& name) {
  if (!HasResource("JPEG", name)) return std::nullopt;
  return DecodeJpeg(FindResource("JPEG", name));
}

}  // namespace sw2
