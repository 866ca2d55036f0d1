/*
 * Draws a child window of its own class from two copies of a picture: the decoded one, kept so
 * that a resize can scale afresh, and the scaled one that painting puts on the screen. Create
 * hands the object's address through window creation to Procedure, which stores it in the window's
 * user data and routes later messages to the object. ShowPicture, Clear and Place change the
 * pictures and invalidate the window; the drawing follows in WM_PAINT. Create has to come first,
 * since the others work on the handle it stores.
 */
#include "window_win32/picture_panel.h"

#include <algorithm>

#include "editor/main_window_layout.h"
#include "pictures/windows/wic_scaling.h"
#include "window_win32/control_ids.h"
#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {
namespace {

constexpr wchar_t kClassName[] = L"Slotwright2PicturePanel";
constexpr int kBevel = 1;

// The static is initialised on the first call only, so further panels share the one class;
// registering the same name twice would fail.
ATOM RegisterPanelClass(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSEXW panelClass{};
    panelClass.cbSize = sizeof panelClass;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK. The redraw styles repaint the
    // whole panel on a size change, as the edge and the centred caption both move.
    panelClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    panelClass.lpfnWndProc = procedure;
    panelClass.hInstance = ::GetModuleHandleW(nullptr);
    panelClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    panelClass.lpszClassName = kClassName;
    return ::RegisterClassExW(&panelClass);
  }();
  return atom;
}

}  // namespace

void PicturePanel::Create(HWND parent, int id, const RECT& box, HFONT font) {
  RegisterPanelClass(Procedure);
  font_ = font;
  panel_ = ::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, box.left, box.top, box.right - box.left,
                             box.bottom - box.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             ::GetModuleHandleW(nullptr), this);
}

LRESULT CALLBACK PicturePanel::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The creation parameter is the PicturePanel that Create passed as `this`; it must be stored
  // here for the later messages to find it.
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* panel = reinterpret_cast<PicturePanel*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE, or after WM_NCDESTROY has cleared the pointer, have no
  // object to go to.
  if (!panel) return ::DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_SETFONT:
      panel->font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) ::InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(panel->font_);
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills every pixel
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = ::BeginPaint(window, &paint);
      panel->Paint(dc);
      ::EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      ::SendMessageW(::GetParent(window), WM_COMMAND,
                     MAKEWPARAM(::GetDlgCtrlID(window), kPictureDoubleClicked), reinterpret_cast<LPARAM>(window));
      return 0;
    // The last message a window gets: both links are cut, so neither side keeps a pointer to the
    // other.
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      panel->panel_ = nullptr;
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

SIZE PicturePanel::InsideSize() const {
  RECT client{};
  ::GetClientRect(panel_, &client);
  // A client area of 64 by 48 gives 62 by 46. The lower bound of 1 keeps a collapsed panel from
  // asking the scaler for a zero or negative size.
  return SIZE{std::max<LONG>(1, client.right - 2 * kBevel), std::max<LONG>(1, client.bottom - 2 * kBevel)};
}

void PicturePanel::ShowPicture(const std::string& name) {
  const SIZE inside = InsideSize();
  if (picture_ && name_ == name && picture_->width == inside.cx && picture_->height == inside.cy) return;
  // Loading and scaling both come before any member is replaced, so an exception from either
  // leaves the earlier picture and name in place.
  std::shared_ptr<const PreviewPicture> stored = previews_.Load(name);
  if (!stored) {
    Clear();
    return;
  }
  picture_ = ScaleWithWic(*stored, inside.cx, inside.cy);
  stored_ = std::move(stored);
  name_ = name;
  ::InvalidateRect(panel_, nullptr, FALSE);
}

void PicturePanel::Clear() {
  stored_.reset();
  picture_.reset();
  name_.clear();
  ::InvalidateRect(panel_, nullptr, FALSE);
}

void PicturePanel::Place(const RECT& box) {
  ::MoveWindow(panel_, box.left, box.top, box.right - box.left, box.bottom - box.top, TRUE);
  // Scaling starts from the decoded picture, not from the one shown, so repeated resizing does not
  // add up losses.
  if (stored_) {
    const SIZE inside = InsideSize();
    picture_ = ScaleWithWic(*stored_, inside.cx, inside.cy);
    ::InvalidateRect(panel_, nullptr, FALSE);
  }
}

void PicturePanel::Paint(HDC dc) const {
  RECT client{};
  ::GetClientRect(panel_, &client);
  RECT inside = client;
  ::InflateRect(&inside, -kBevel, -kBevel);
  if (picture_) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture_->width;
    info.bmiHeader.biHeight = -picture_->height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::StretchDIBits(dc, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top, 0, 0,
                    picture_->width, picture_->height, picture_->pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  } else {
    ::FillRect(dc, &inside, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    // Without a font the caption is drawn in the one the device context already has.
    const HGDIOBJ before = font_ ? ::SelectObject(dc, font_) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    const std::wstring caption = Wide(layout::kMissingImageCaption);
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &inside,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (before) ::SelectObject(dc, before);
  }
  ::DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
}

}  // namespace sw2::win32
