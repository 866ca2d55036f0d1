/*
 * Copies the picture's 32-bit pixels into a WIC bitmap, sets a scaler on it and pulls the result
 * into a new picture. Each WIC result goes through Check, so a failure leaves as an exception
 * while the ComPtrs release what was made.
 */
#include "pictures/windows/wic_scaling.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include "pictures/windows/wic_thread.h"
#include "platform/errors.h"

namespace sw2 {
namespace {

void Check(HRESULT result) {
  if (FAILED(result)) throw JpegError(static_cast<int>(result));
}

}  // namespace

PreviewPicture ScaleWithWic(const PreviewPicture& picture, int width, int height) {
  if (picture.width == width && picture.height == height) return picture;
  IWICImagingFactory& factory = wic::Factory();
  // Rows are packed at four bytes a pixel: 100 × 50 pixels give a stride of 400 and a buffer of
  // 20000 bytes.
  const UINT sourceStride = static_cast<UINT>(picture.width) * 4;
  Microsoft::WRL::ComPtr<IWICBitmap> source;
  // The bitmap copies the pixels (WICBitmapCacheOnLoad): the scaler only reads them.
  Check(factory.CreateBitmapFromMemory(static_cast<UINT>(picture.width), static_cast<UINT>(picture.height),
                                       GUID_WICPixelFormat32bppBGR, sourceStride,
                                       sourceStride * static_cast<UINT>(picture.height),
                                       reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(picture.pixels.data())),
                                       &source));
  Microsoft::WRL::ComPtr<IWICBitmapScaler> scaler;
  Check(factory.CreateBitmapScaler(&scaler));
  Check(scaler->Initialize(source.Get(), static_cast<UINT>(width), static_cast<UINT>(height),
                           WICBitmapInterpolationModeFant));
  PreviewPicture scaled;
  scaled.width = width;
  scaled.height = height;
  scaled.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const UINT stride = static_cast<UINT>(width) * 4;
  // The null rectangle asks for the whole scaled picture.
  Check(scaler->CopyPixels(nullptr, stride, stride * static_cast<UINT>(height),
                           reinterpret_cast<BYTE*>(scaled.pixels.data())));
  // The fourth byte of 32bppBGR has no defined value, so opacity is set here: 0x00102030 becomes
  // 0xFF102030.
  for (std::uint32_t& pixel : scaled.pixels) pixel |= 0xFF000000u;
  return scaled;
}

}  // namespace sw2
