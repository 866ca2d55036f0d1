#pragma once
// The frame every dialog of the editor shares: an in-memory dialog template that declares the
// controls (class, id, style, text), run modally over an owner window. The controls are laid
// out in pixels by the dialog itself, for the DPI of the monitor it opens on (again when it is
// moved to a monitor of another DPI), in the system's message font, and the dialog is kept
// inside that monitor's work area: centred over its owner, or on the monitor when it has none.
#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "window_win32/dialogs/dialog_scale.h"

namespace sw2::win32 {

// Standard spacing of the 96-dpi layout.
inline constexpr int kMargin = 11;
inline constexpr int kGap = 7;
inline constexpr int kButtonWidth = 75;
inline constexpr int kButtonHeight = 23;

class ModalDialog {
 public:
  virtual ~ModalDialog();
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  // Shows the dialog until it ends; the id it ended with (IDCANCEL when it was closed).
  // A dialog that cannot be made raises sw2::Error with the system's reason.
  INT_PTR Run(HWND owner);

 protected:
  ModalDialog(std::wstring caption, DWORD style, DWORD extendedStyle = 0);

  // Declares a control of the template; it exists from OnInit on. `style` adds to
  // WS_CHILD | WS_VISIBLE.
  void Declare(const wchar_t* className, int id, DWORD style, const std::wstring& text = L"", DWORD extendedStyle = 0);

  // Called once the controls exist, before the first layout: fill lists, set ticks.
  virtual void OnInit() {}
  // Called once the dialog has its size and place, before it is first shown.
  virtual void OnPlaced() {}
  // Places the controls for Scale() and returns the client size the dialog wants; `available`
  // is the largest client area that fits the work area of its monitor.
  virtual SIZE Layout(SIZE available) = 0;
  // A WM_COMMAND from control `id`; true when handled. IDOK and IDCANCEL end the dialog
  // unless handled here.
  virtual bool OnCommand(int id, int notification);
  virtual LRESULT OnNotify(const NMHDR& header);
  // Any other message; true when handled, with `result` the dialog procedure's answer.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

  HWND Window() const { return window_; }
  HWND Item(int id) const { return GetDlgItem(window_, id); }
  const DialogScale& Scale() const { return scale_; }
  HFONT Font() const { return font_; }
  SIZE Measure(const std::wstring& text, int wrapWidth = 0) const;
  // Places control `id` at a rectangle in pixels.
  void Place(int id, int x, int y, int width, int height) const;
  // The window text of control `id`.
  std::wstring ItemText(int id) const;
  void End(INT_PTR result);

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  std::vector<WORD> Template() const;
  // Font and layout for `dpi`; the window rectangle it then needs.
  SIZE ApplyScale(UINT dpi, HMONITOR monitor);
  void PlaceOnMonitor(HMONITOR monitor);

  struct Control {
    std::wstring className;
    int id;
    DWORD style;
    DWORD extendedStyle;
    std::wstring text;
  };
  std::wstring caption_;
  DWORD style_;
  DWORD extendedStyle_;
  std::vector<Control> controls_;
  HWND owner_ = nullptr;
  HWND window_ = nullptr;
  DialogScale scale_{96};
  HFONT font_ = nullptr;
  std::exception_ptr failure_;  // raised in the dialog procedure, raised again by Run
};

// The window text of any window.
std::wstring WindowText(HWND window);

}  // namespace sw2::win32
