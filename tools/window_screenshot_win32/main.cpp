// Renders the editor's Win32 main window, started on the demo game, into a PNG: the README's
// Windows screenshot, taken under Wine by tools/make-windows-screenshot. The demo game and a
// portable config.ini pointing at it are made for the run (the game on drive C:, the
// config.ini in a scratch folder beside the picture) and removed afterwards.
//
//   sw2_window_screenshot_win32 <out.png>
#include <windows.h>
#include <wincodec.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "savegame/demo_savegame.h"
#include "window_win32/dialogs/win32_editor_dialogs.h"
#include "window_win32/main_window.h"

namespace {

// Ends the process with status 1 on a failure code, so the lines after each checked call can use
// the pointer it filled without testing it. Success codes other than S_OK pass, such as the
// S_FALSE that CoInitializeEx returns when COM is already initialised on the thread.
void Check(HRESULT result, const char* what) {
  if (FAILED(result)) {
    std::fprintf(stderr, "sw2_window_screenshot_win32: %s failed: 0x%08lx\n", what, static_cast<unsigned long>(result));
    std::exit(1);
  }
}

// The window as it is on the screen, caption and frame included, as a PNG.
void SaveWindowPicture(HWND window, const std::wstring& file) {
  RECT box{};
  ::GetWindowRect(window, &box);
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  // A null window gives the device context of the whole screen, so the copy includes the frame,
  // and also anything that lies over the window at that moment.
  const HDC screen = ::GetDC(nullptr);
  const HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down: its first row in memory is the top of the window,
  // the order in which WritePixels takes rows.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the rows need no padding, so the stride is exactly width * 4. A window of
  // 800 x 600 gives 3200 bytes a row and 1,920,000 in all, the figures passed to WritePixels.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  const HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  // The bitmap owns the memory behind `pixels`, so it must live until the encoder has read it; it
  // is deselected before that, since a selected bitmap cannot be deleted.
  const HGDIOBJ before = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
  ::SelectObject(memory, before);

  Check(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), "CoInitializeEx");
  IWICImagingFactory* factory = nullptr;
  Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)), "factory");
  IWICStream* stream = nullptr;
  Check(factory->CreateStream(&stream), "CreateStream");
  Check(stream->InitializeFromFilename(file.c_str(), GENERIC_WRITE), "open the picture file");
  IWICBitmapEncoder* encoder = nullptr;
  Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder), "CreateEncoder");
  Check(encoder->Initialize(stream, WICBitmapEncoderNoCache), "encoder");
  IWICBitmapFrameEncode* frame = nullptr;
  Check(encoder->CreateNewFrame(&frame, nullptr), "CreateNewFrame");
  Check(frame->Initialize(nullptr), "frame");
  Check(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), "SetSize");
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
  Check(frame->SetPixelFormat(&format), "SetPixelFormat");
  Check(frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(width) * 4, static_cast<UINT>(width * height * 4),
                           static_cast<BYTE*>(pixels)),
        "WritePixels");
  // The frame has to be committed before the encoder, whose own commit completes the file.
  Check(frame->Commit(), "frame Commit");
  Check(encoder->Commit(), "encoder Commit");
  frame->Release();
  encoder->Release();
  stream->Release();
  factory->Release();
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sw2_window_screenshot_win32 <out.png>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  // Made absolute so that a bare file name still has a parent folder: out.png run from C:\shots
  // puts the scratch folder in C:\shots.
  const fs::path picture = fs::absolute(argv[1]);
  const fs::path scratch = picture.parent_path() / "sw2-screenshot-installation";
  // Clears what an interrupted run left behind; a folder that does not exist is no error here.
  fs::remove_all(scratch);
  // The game where a GOG player has it, on the prefix's drive C:.
  const fs::path game = "C:\\GOG Games\\Carmageddon 2";
  fs::remove_all(game);
  fs::create_directories(game / "DATA");
  std::ofstream(game / "CARMA2.EXE").flush();
  const auto bytes = sw2::MakeDemoSavegame();
  // Binary mode keeps newline bytes in the save from being expanded. The temporary stream closes
  // at the end of the statement, so the file is complete before the window starts.
  std::ofstream(game / "DATA" / "savedgames.ars", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  fs::create_directories(scratch);
  std::ofstream(scratch / "config.ini") << "[General]\r\nPath=" << game.string() << "\\\r\n";

  // Stays 1 unless a picture is saved, so running into the deadline is reported as a failure.
  int status = 1;
  {
    sw2::win32::WindowServices services;
    services.makeDialogs = [](HWND owner) { return std::make_unique<sw2::Win32EditorDialogs>(owner); };
    services.editor.executableFolder = scratch.string() + "\\";
    services.quitOnClose = false;
    sw2::win32::MainWindow window(std::move(services));
    window.Show();
    const DWORD deadline = ::GetTickCount() + 20000;
    MSG message;
    while (::GetTickCount() < deadline) {
      // PeekMessageW returns at once on an empty queue, where GetMessageW would block and keep the
      // deadline from being tested.
      while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!window.TranslateKeys(message)) {
          ::TranslateMessage(&message);
          ::DispatchMessageW(&message);
        }
      }
      if (window.Editor().CurrentSlot() == 1 && window.RacePicture().HasPicture()) {
        // A later slot shows more: pick the newest save, as a player would.
        const int newest = window.Slots().Rows().Count() - 1;
        window.SelectSlotRow(newest);
        window.Editor().SlotPicked();
        ::RedrawWindow(window.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_INVALIDATE);
        ::Sleep(300);
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        // The pixels come from the screen, so the repaint, the pause and the second emptying of
        // the queue must come first.
        SaveWindowPicture(window.Handle(), picture.wstring());
        status = 0;
        break;
      }
      ::Sleep(10);
    }
  }
  // The block above has ended, so the window is already destroyed when its folders go.
  fs::remove_all(scratch);
  fs::remove_all(game);
  if (status != 0) std::fprintf(stderr, "the window did not show slot 1\n");
  return status;
}
