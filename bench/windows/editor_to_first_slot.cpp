// Starts the editor's main window on the installation folder given (a config.ini pointing at
// a game), waits until slot 1 is loaded with both preview pictures shown, and ends the process
// right there: the whole process up to that moment is what the start-up benchmark times
// (closing the window would add the exit splash).
//
//   editor_to_first_slot <folder holding config.ini>
#include <windows.h>

#include <memory>

#include "window_win32/dialogs/win32_editor_dialogs.h"
#include "window_win32/main_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (__argc < 2) return 2;
  std::wstring folder = __wargv[1];
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  sw2::win32::WindowServices services;
  services.makeDialogs = [](HWND owner) { return std::make_unique<sw2::Win32EditorDialogs>(owner); };
  services.editor.executableFolder = std::string(folder.begin(), folder.end());  // ASCII: the benchmark's own folder
  sw2::win32::MainWindow window(std::move(services));
  window.Show();
  ::SetTimer(nullptr, 0, 10000, nullptr);  // a window that never gets there fails the run
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && !message.hwnd) return 1;
    if (!window.TranslateKeys(message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (window.Editor().CurrentSlot() == 1 && window.CarPicture().HasPicture() && window.RacePicture().HasPicture()) {
      // Drawn, not merely loaded: the window and every control.
      ::RedrawWindow(window.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      ::ExitProcess(0);
    }
  }
  return 1;
}
