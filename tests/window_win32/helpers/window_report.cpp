// A helper of the window tests: opens the main window on the portable installation in the
// folder given, waits until slot 1 is shown with its pictures, and writes what the window
// measured into the report file, one "name value" per line. A test starts it after telling
// Wine the screen's DPI, which a program reads when it starts.
//
//   sw2_window_report <editor folder with config.ini> <report file>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "support/windows_process.h"
#include "window_test_support.h"
#include "window_win32/control_ids.h"
#include "window_win32/dialogs/dialog_scale.h"
#include "window_win32/dpi_layout.h"

namespace {

int FontHeight(HWND window, HFONT font) {
  const HDC dc = ::GetDC(window);
  const HGDIOBJ before = ::SelectObject(dc, font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, before);
  ::ReleaseDC(window, dc);
  return metrics.tmHeight;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sw2_window_report <editor folder> <report file>\n");
    return 2;
  }
  std::vector<sw2::test::RecordingDialogs::Shown> shown;
  const bool no = false;
  sw2::win32::WindowServices services;
  services.makeDialogs = [&](HWND) { return std::make_unique<sw2::test::RecordingDialogs>(shown, no); };
  services.editor.executableFolder = sw2::test::Narrow(argv[1]);
  services.quitOnClose = false;
  sw2::win32::MainWindow window(std::move(services));
  window.Show();
  const bool shownSlot = sw2::test::PumpUntil(window, [&] {
    return window.Editor().CurrentSlot() == 1 && window.RacePicture().HasPicture();
  });
  if (!shownSlot || !shown.empty()) {
    std::fprintf(stderr, "slot 1 was not shown (%zu dialogs)\n", shown.size());
    return 1;
  }
  RECT client{};
  ::GetClientRect(window.Handle(), &client);
  RECT patch{};
  const HWND patchButton = ::GetDlgItem(window.Handle(), sw2::win32::ButtonId(sw2::Button::kPatch));
  ::GetWindowRect(patchButton, &patch);
  ::MapWindowPoints(HWND_DESKTOP, window.Handle(), reinterpret_cast<POINT*>(&patch), 2);
  const sw2::win32::OwnedFont at96(sw2::win32::CreateMessageFont(96));
  const HFONT used = reinterpret_cast<HFONT>(::SendMessageW(patchButton, WM_GETFONT, 0, 0));

  std::ofstream report(sw2::test::Narrow(argv[2]));
  report << "dpi " << window.Dpi() << "\n"
         << "clientWidth " << client.right << "\nclientHeight " << client.bottom << "\n"
         << "patchLeft " << patch.left << "\npatchTop " << patch.top << "\n"
         << "patchWidth " << patch.right - patch.left << "\npatchHeight " << patch.bottom - patch.top << "\n"
         << "racePictureWidth " << window.RacePicture().Picture()->width << "\n"
         << "racePictureHeight " << window.RacePicture().Picture()->height << "\n"
         << "fontHeight " << FontHeight(window.Handle(), used) << "\n"
         << "fontHeightAt96 " << FontHeight(window.Handle(), at96.get()) << "\n";
  return report.good() ? 0 : 1;
}
