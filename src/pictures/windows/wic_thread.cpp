#include "pictures/windows/wic_thread.h"

#include <windows.h>
#include <wincodec.h>

#include <exception>
#include <future>
#include <thread>

#include "platform/errors.h"

namespace sw2::wic {
namespace {

class WicThread {
 public:
  // Never destroyed: the thread keeps the apartment until the process ends, and pictures may
  // be decoded while other statics are destroyed.
  static WicThread& Instance() {
    static WicThread* const thread = new WicThread();
    return *thread;
  }

  IWICImagingFactory& Factory() const { return *factory_.get(); }

 private:
  WicThread() {
    factory_ = made_.get_future().share();
    std::thread([this] { Serve(); }).detach();
  }

  void Serve() {
    try {
      made_.set_value(SetUp());
    } catch (...) {
      made_.set_exception(std::current_exception());
      return;
    }
    // The multithreaded apartment lasts while one thread has joined it: this one, for good.
    for (;;) ::Sleep(INFINITE);
  }

  static IWICImagingFactory* SetUp() {
    const HRESULT joined = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(joined)) throw JpegError(static_cast<int>(joined));
    IWICImagingFactory* factory = nullptr;
    const HRESULT made = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
    if (FAILED(made)) throw JpegError(static_cast<int>(made));
    // The codec is loaded with its first decoder: made once here, ahead of the first picture.
    IWICBitmapDecoder* decoder = nullptr;
    if (SUCCEEDED(factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, &decoder))) decoder->Release();
    return factory;
  }

  std::promise<IWICImagingFactory*> made_;
  std::shared_future<IWICImagingFactory*> factory_;
};

}  // namespace

void StartWicThread() { WicThread::Instance(); }

IWICImagingFactory& Factory() { return WicThread::Instance().Factory(); }

}  // namespace sw2::wic
