// The main block on Windows: the main window over the editor, its dialogs, the message loop.
#include <windows.h>

#include <memory>

#include "window_win32/dialogs/win32_editor_dialogs.h"
#include "window_win32/main_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  sw2::win32::WindowServices services;
  services.makeDialogs = [](HWND owner) { return std::make_unique<sw2::Win32EditorDialogs>(owner); };
  sw2::win32::MainWindow window(std::move(services));
  window.Show();
  int exitCode = 0;
  while (window.RunOneTurn(INFINITE, exitCode)) {
  }
  return exitCode;
}
