/*
 * Runs modal dialogs from a template built in memory and lays them out in code for the monitor
 * they appear on. A derived class declares its controls in its constructor; Run builds the
 * template, and the first message ties the window to the object and calls OnInit, Layout and
 * OnPlaced in that order. A DPI change makes a new font and calls Layout again. Commands and other
 * messages go to the derived class first. An exception from a handler is kept, ends the dialog and
 * is thrown again from Run.
 */
#include "window_win32/dialogs/modal_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>

#include "platform/errors.h"
#include "platform/windows/wide_text.h"

namespace sw2::win32 {
namespace {

void AppendText(std::vector<WORD>& out, const std::wstring& text) {
  for (const wchar_t character : text) out.push_back(static_cast<WORD>(character));
  out.push_back(0);
}

void AppendDword(std::vector<WORD>& out, DWORD value) {
  out.push_back(LOWORD(value));
  out.push_back(HIWORD(value));
}

// Each control's entry must start on a DWORD boundary. A header with an empty caption takes 12
// words and needs no padding; a one-letter caption makes it 13, and one 0 brings it to 14.
void AlignToDword(std::vector<WORD>& out) {
  if (out.size() % 2 != 0) out.push_back(0);
}

// The dialog manager's own rescaling on a DPI change would fight the layout done here.
void KeepDialogManagerFromRescaling(HWND window) {
  using Behavior = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
  const HMODULE user = GetModuleHandleW(L"user32.dll");
  // Looked up at run time because older systems lack the function; there the call is simply left
  // out.
  const auto set = reinterpret_cast<Behavior>(
      reinterpret_cast<void*>(user ? GetProcAddress(user, "SetDialogDpiChangeBehavior") : nullptr));
  if (set) set(window, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

RECT WorkArea(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  return info.rcWork;
}

// `position` moved as little as needed for a window of `size` to lie inside `area` (its
// top-left corner inside when the window is larger).
POINT Inside(POINT position, SIZE size, const RECT& area) {
  // In an area from 0 to 1920, a window 400 wide at 1800 moves to 1520. One 2000 wide would get
  // -80, and the outer max brings it back to 0, so the left edge and the caption's start stay
  // visible.
  position.x = std::max(std::min(position.x, area.right - size.cx), area.left);
  position.y = std::max(std::min(position.y, area.bottom - size.cy), area.top);
  return position;
}

}  // namespace

std::wstring WindowText(HWND window) {
  // The extra unit is room for the closing 0, which GetWindowTextW counts in its limit but not in
  // its result; the resize drops it again.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

ModalDialog::ModalDialog(std::wstring caption, DWORD style, DWORD extendedStyle)
    : caption_(std::move(caption)), style_(style), extendedStyle_(extendedStyle) {}

ModalDialog::~ModalDialog() {
  if (font_) DeleteObject(font_);
}

void ModalDialog::Declare(const wchar_t* className, int id, DWORD style, const std::wstring& text,
                          DWORD extendedStyle) {
  controls_.push_back({className, id, WS_CHILD | WS_VISIBLE | style, extendedStyle, text});
}

std::vector<WORD> ModalDialog::Template() const {
  std::vector<WORD> out;
  // No font follows the caption in this template, so the style must not contain DS_SETFONT, or the
  // system would read the first control as font data.
  AppendDword(out, style_ | WS_VISIBLE);
  AppendDword(out, extendedStyle_);
  out.push_back(static_cast<WORD>(controls_.size()));
  out.insert(out.end(), {0, 0, 0, 0});  // placed once the DPI is known
  out.push_back(0);                      // no menu
  out.push_back(0);                      // the dialog class
  AppendText(out, caption_);
  for (const Control& control : controls_) {
    AlignToDword(out);
    AppendDword(out, control.style);
    AppendDword(out, control.extendedStyle);
    out.insert(out.end(), {0, 0, 0, 0});
    // The template holds 16-bit ids, so a control's id must fit in a WORD.
    out.push_back(static_cast<WORD>(control.id));
    AppendText(out, control.className);
    AppendText(out, control.text);
    out.push_back(0);  // no creation data
  }
  return out;
}

INT_PTR ModalDialog::Run(HWND owner) {
  // Done once per process, before the first dialog creates its controls: a control of an
  // unregistered class would keep the whole dialog from being created.
  static const bool controlsReady = [] {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                                     ICC_TAB_CLASSES};
    return InitCommonControlsEx(&classes) != FALSE;
  }();
  (void)controlsReady;
  owner_ = owner;
  failure_ = nullptr;
  const std::vector<WORD> dialogTemplate = Template();
  const INT_PTR result =
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                              owner, &ModalDialog::Procedure, reinterpret_cast<LPARAM>(this));
  window_ = nullptr;
  // Checked before the result, because a dialog ended by an exception returns IDCANCEL and would
  // otherwise look cancelled.
  if (failure_) std::rethrow_exception(failure_);
  if (result == -1) throw Error("The dialog could not be shown: " + windows::SystemMessage(GetLastError()));
  return result;
}

INT_PTR CALLBACK ModalDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Run passes the object as the init parameter. Messages that arrive before this one find no
  // pointer stored and are left to the system.
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    reinterpret_cast<ModalDialog*>(lParam)->window_ = window;
  }
  auto* dialog = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(window, DWLP_USER));
  if (!dialog) return FALSE;
  // An exception must not unwind through the system's frames: it ends the dialog and is
  // raised again once the dialog is gone.
  try {
    return dialog->Handle(message, wParam, lParam);
  } catch (...) {
    // Only the first exception is kept; messages handled while the dialog closes may throw again.
    if (!dialog->failure_) dialog->failure_ = std::current_exception();
    EndDialog(window, IDCANCEL);
    return TRUE;
  }
}

INT_PTR ModalDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      KeepDialogManagerFromRescaling(window_);
      // OnInit runs before the monitor's font and DPI are applied, so it can fill controls that
      // Layout then measures. Work that needs final sizes belongs in OnPlaced.
      OnInit();
      POINT cursor{};
      GetCursorPos(&cursor);
      PlaceOnMonitor(owner_ ? MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST)
                            : MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY));
      OnPlaced();
      return TRUE;
    }
    case WM_DPICHANGED: {
      const UINT dpi = HIWORD(wParam);
      // PlaceOnMonitor scales for its target before moving the window there. If that move raises
      // this message, the DPI already matches and the chosen position must stand.
      if (dpi == scale_.Dpi()) return TRUE;
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      const HMONITOR monitor = MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST);
      const SIZE size = ApplyScale(dpi, monitor);
      // Only the corner of the suggested rectangle is used; the size comes from the new layout,
      // since wrapped text does not grow in proportion.
      const POINT at = Inside({suggested.left, suggested.top}, size, WorkArea(monitor));
      SetWindowPos(window_, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // A derived class that returns true keeps the dialog open unless it calls End itself.
      // Otherwise OK and Cancel close it; Escape and the close button arrive as IDCANCEL.
      if (OnCommand(id, HIWORD(wParam))) return TRUE;
      if (id == IDOK || id == IDCANCEL) {
        End(id);
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY:
      // A dialog procedure's return value only says that the message was handled; the answer to a
      // notification has to go through DWLP_MSGRESULT.
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, OnNotify(*reinterpret_cast<const NMHDR*>(lParam)));
      return TRUE;
    default: {
      INT_PTR result = FALSE;
      // The result is returned directly, as the WM_CTLCOLOR messages need for their brush. A
      // handler that returns true but leaves it at FALSE still lets the system's default handling
      // run.
      return OnMessage(message, wParam, lParam, result) ? result : FALSE;
    }
  }
}

SIZE ModalDialog::ApplyScale(UINT dpi, HMONITOR monitor) {
  scale_ = DialogScale(dpi);
  const HFONT previous = font_;
  font_ = CreateMessageFont(dpi);
  // Controls do not own their font, so each gets the new one before the old is deleted. It also
  // has to happen before Layout, which measures with it.
  for (const Control& control : controls_)
    SendMessageW(Item(control.id), WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (previous) DeleteObject(previous);

  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const DWORD extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
  // Around an empty client area the result is the frame alone: {-8, -31, 8, 8} gives 16 by 39. A
  // work area of 1920 by 1040 then leaves 1904 by 1001 for the layout.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, style, FALSE, extendedStyle, dpi);
  const SIZE frameSize{frame.right - frame.left, frame.bottom - frame.top};
  const RECT work = WorkArea(monitor);
  const SIZE available{work.right - work.left - frameSize.cx, work.bottom - work.top - frameSize.cy};
  SIZE client = Layout(available);
  // A layout may ask for more than the monitor has; the window is cut to fit, and what lies beyond
  // is not shown.
  client.cx = std::min(client.cx, available.cx);
  client.cy = std::min(client.cy, available.cy);
  InvalidateRect(window_, nullptr, TRUE);
  return {client.cx + frameSize.cx, client.cy + frameSize.cy};
}

void ModalDialog::PlaceOnMonitor(HMONITOR monitor) {
  const SIZE size = ApplyScale(MonitorDpi(monitor), monitor);
  const RECT work = WorkArea(monitor);
  RECT around = work;
  // Centred on the owner only when it is visible and on this monitor, otherwise on the work area.
  // An owner from 100 to 900 puts a dialog 300 wide at (1000 - 300) / 2 = 350.
  if (owner_ && IsWindowVisible(owner_) && MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST) == monitor)
    GetWindowRect(owner_, &around);
  const POINT centred{(around.left + around.right - size.cx) / 2, (around.top + around.bottom - size.cy) / 2};
  const POINT at = Inside(centred, size, work);
  SetWindowPos(window_, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The defaults handle nothing, so a derived class overrides only what it needs.
bool ModalDialog::OnCommand(int, int) { return false; }
LRESULT ModalDialog::OnNotify(const NMHDR&) { return 0; }
bool ModalDialog::OnMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

SIZE ModalDialog::Measure(const std::wstring& text, int wrapWidth) const {
  return MeasureText(window_, font_, text, wrapWidth);
}

// Takes client pixels already scaled to the dialog's DPI; layout lengths must go through Scale()
// first.
void ModalDialog::Place(int id, int x, int y, int width, int height) const {
  SetWindowPos(Item(id), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring ModalDialog::ItemText(int id) const { return WindowText(Item(id)); }

// EndDialog only marks the dialog as finished: the calling handler runs on, and the window goes
// once the procedure has returned.
void ModalDialog::End(INT_PTR result) { EndDialog(window_, result); }

}  // namespace sw2::win32
