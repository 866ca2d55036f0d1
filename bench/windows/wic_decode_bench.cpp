// What a pick in the car or race box costs on Windows for its preview picture, against a bare
// WIC decode of the same picture measured in the same run:
//   preview    LoadJpegResource(name): find, decode with WIC at the stored size (the preview's).
//   bare WIC   the same bytes through WIC alone: stream, JPEG decoder, frame, conversion to
//              32-bit BGR, all pixels copied out into a fresh buffer.
// Both use an imaging factory made before timing starts, as the window's thread has one after
// its first picture. Each round runs both, in random order, timed on the wall clock; the ratio
// is that of the medians. Google Benchmark is not built for mingw here, so this program times
// itself. Target: preview at most 1.15 × bare WIC.
//
//   wic_decode_bench [rounds]     (run under Wine by scripts/bench-windows)
#include <windows.h>
#include <wincodec.h>
// windows.h names FindResourceA so; ours is sw2::FindResource.
#undef FindResource

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "pictures/preview_picture.h"
#include "platform/named_resources.h"
#include "wall_clock.h"

namespace {

constexpr double kTarget = 1.15;

void Check(HRESULT result, const char* what) {
  if (FAILED(result)) {
    std::fprintf(stderr, "wic_decode_bench: %s failed: 0x%08lx\n", what, static_cast<unsigned long>(result));
    std::exit(1);
  }
}

// The baseline: WIC's own decode of the whole picture, nothing of ours.
std::unique_ptr<std::uint8_t[]> BareWicDecode(IWICImagingFactory* factory, std::span<const std::uint8_t> jpeg) {
  IWICStream* stream = nullptr;
  Check(factory->CreateStream(&stream), "CreateStream");
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(jpeg.data()), static_cast<DWORD>(jpeg.size())), "stream");
  IWICBitmapDecoder* decoder = nullptr;
  Check(factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, &decoder), "CreateDecoder");
  Check(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand), "Initialize");
  IWICBitmapFrameDecode* frame = nullptr;
  Check(decoder->GetFrame(0, &frame), "GetFrame");
  UINT width = 0, height = 0;
  Check(frame->GetSize(&width, &height), "GetSize");
  IWICFormatConverter* converter = nullptr;
  Check(factory->CreateFormatConverter(&converter), "CreateFormatConverter");
  Check(converter->Initialize(frame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                              WICBitmapPaletteTypeCustom),
        "converter");
  const UINT stride = width * 4;
  auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(stride) * height);
  Check(converter->CopyPixels(nullptr, stride, stride * height, pixels.get()), "CopyPixels");
  converter->Release();
  frame->Release();
  decoder->Release();
  stream->Release();
  return pixels;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 41;
  Check(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), "CoInitializeEx");
  IWICImagingFactory* factory = nullptr;
  Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)),
        "CoCreateInstance");
  std::mt19937 random(20261216);
  bool met = true;
  for (const char* name : {"RACE05", "CAR05"}) {
    const std::span<const std::uint8_t> jpeg = sw2::FindResource("JPEG", name);
    // One of each first: the factory of the preview's thread, the code paths, the heap.
    sw2::LoadJpegResource(name);
    BareWicDecode(factory, jpeg);
    std::vector<double> preview, bare;
    for (int round = 0; round < rounds; ++round) {
      const bool previewFirst = random() & 1;
      for (int turn = 0; turn < 2; ++turn) {
        const double start = Now();
        if ((turn == 0) == previewFirst) {
          const auto picture = sw2::LoadJpegResource(name);
          preview.push_back(Now() - start);
          if (!picture || picture->pixels.empty()) return 1;
        } else {
          const auto pixels = BareWicDecode(factory, jpeg);
          bare.push_back(Now() - start);
          if (!pixels) return 1;
        }
      }
    }
    const double ratio = Median(preview) / Median(bare);
    std::printf("%-7s preview %8.3f ms   bare WIC %8.3f ms   (medians of %d rounds; fastest %.3f and %.3f ms)\n", name,
                Median(preview) * 1e3, Median(bare) * 1e3, rounds, *std::min_element(preview.begin(), preview.end()) * 1e3,
                *std::min_element(bare.begin(), bare.end()) * 1e3);
    std::printf("ratio preview/bare WIC %s = %.2f (target: at most %.2f)\n", name, ratio, kTarget);
    met = met && ratio <= kTarget;
  }
  factory->Release();
  return met ? 0 : 3;
}
