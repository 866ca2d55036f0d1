// The main window itself: its class, making it with its controls and the editor on it, showing
// it, and its messages, each handed to the part of the window that deals with it.
#include "window_win32/main_window.h"

#include <commctrl.h>

#include "pictures/windows/wic_thread.h"
#include "platform/errors.h"
#include "window_win32/control_ids.h"
#include "window_win32/window_keys.h"

namespace sw2::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"Slotwright2MainWindow";
// Sent to itself by Show(): the editor starts once the message loop is idle and the window shown.
constexpr UINT kStartMessage = WM_APP + 1;
constexpr UINT kTooltipsMessage = WM_APP + 2;

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

// The static local registers the class once per process, at the first call; later calls only test
// the stored atom. The procedure passed first is therefore the one the class keeps, and a failed
// registration stays failed for every later window.
void RegisterWindowClass(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // The system colour of the application workspace, behind the controls.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = kWindowClass;
    // The program's icon (resources/windows/app_resources.h: SW2_APP_ICON is 1).
    windowClass.hIcon = static_cast<HICON>(::LoadImageW(Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    windowClass.hIconSm = static_cast<HICON>(::LoadImageW(Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                          ::GetSystemMetrics(SM_CXSMICON),
                                                          ::GetSystemMetrics(SM_CYSMICON), 0));
    return ::RegisterClassExW(&windowClass);
  }();
  if (!atom) throw Error("The main window cannot be registered: " + std::to_string(::GetLastError()));
}

}  // namespace

// The order matters: the DPI is known once the window exists, the fonts need the DPI, and the
// controls are measured and made with the fonts. The dialogs need the window as owner, and the
// editor comes last because its Create may already show things through this view. Commands that
// arrive before then are dropped by OnCommand, which tests `editor_`.
MainWindow::MainWindow(WindowServices services) : services_(std::move(services)) {
  if (!services_.makeDialogs) throw Error("The main window needs its dialogs");

  INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&common);
  RegisterWindowClass(Procedure);
  // The size here is neither scaled nor widened for the frame; ApplyDpi below replaces it. `this`
  // travels in the creation parameters to Procedure, which sets `window_` before this call
  // returns.
  window_ = ::CreateWindowExW(kWindowExtendedStyle, kWindowClass, L"", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              layout::kClientWidth, layout::kClientHeight, nullptr, nullptr, Instance(), this);
  if (!window_) throw Error("The main window cannot be created: " + std::to_string(::GetLastError()));
  dpi_ = ::GetDpiForWindow(window_);
  MakeFonts(dpi_);
  CreateControls();
  CreateMenusAndKeys();
  // No suggested place, so the window is centred; no placing of controls, as CreateControls has
  // just made them for this DPI.
  ApplyDpi(dpi_, nullptr, false);

  dialogs_ = services_.makeDialogs(window_);
  editor_ = std::make_unique<SlotEditor>(*this, *dialogs_, services_.editor);
  editor_->Create();
}

// `window_` is already null when the user closed the window. Otherwise the pointer back to this
// object is cleared first, so the messages sent during destruction go to the default procedure and
// not to an object being torn down; that way WM_DESTROY posts no quit message either.
MainWindow::~MainWindow() {
  if (window_) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
  // These popup menus are not attached to the window as its menu bar, so destroying the window
  // does not free them. A null handle means construction stopped before the menu was made.
  for (HMENU menu : {slotMenu_, boughtCarMenu_, carPictureMenu_})
    if (menu) ::DestroyMenu(menu);
  if (keys_) ::DestroyAcceleratorTable(keys_);
}

void MainWindow::Show() {
  // The picture decoder gets ready while the window is being shown: building the controls is
  // work for the processor, showing the window mostly waiting for the X server, which leaves
  // the processor to the decoder's thread.
  wic::StartWicThread();
  ::ShowWindow(window_, SW_SHOWNORMAL);
  // The start is posted, and a posted message comes before the painting the loop does when it
  // runs dry, so the controls are drawn with slot 1 in them. (Under Wine, showing the window
  // draws them once already; starting before the show measured slower, as the shown window is
  // then drawn whole once more.)
  ::PostMessageW(window_, kStartMessage, 0, 0);
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // CreateWindowExW has not returned yet at this point, so `window_` is set here for the messages
  // that follow during creation. Anything that arrives earlier finds no object and takes the
  // default path below.
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<MainWindow*>(creation->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kStartMessage:
      editor_->Start();
      // The tooltips are wanted once the player points at something, not to show slot 1.
      ::PostMessageW(window_, kTooltipsMessage, 0, 0);
      return 0;
    case kTooltipsMessage:
      CreateTooltips();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.hwndItem == slotList_.Handle()) {
        slotList_.Draw(item);
        return TRUE;
      }
      break;
    }
    case WM_VKEYTOITEM:
      // The slot list's own keys (Delete: delete the selected slot, after the editor's question).
      if (reinterpret_cast<HWND>(lParam) == slotList_.Handle()) {
        if (const std::optional<Command> command = SlotListKeyCommand(LOWORD(wParam))) {
          editor_->Run(*command);
          return -2;
        }
      }
      return -1;
    case WM_CONTEXTMENU:
      OpenMenu(reinterpret_cast<HWND>(wParam), lParam);
      return 0;
    case WM_CTLCOLORSTATIC: {
      const HWND control = reinterpret_cast<HWND>(lParam);
      const HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
      if (control == savedOnField_) {
        ::SetBkColor(dc, ::GetSysColor(COLOR_3DLIGHT));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_3DLIGHT));
      }
      // Labels and the check box on the window's own background, in colours of one scheme.
      ::SetBkMode(dc, TRANSPARENT);
      ::SetBkColor(dc, ::GetSysColor(COLOR_APPWORKSPACE));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_APPWORKSPACE));
    }
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_APPWORKSPACE));
    case WM_ACTIVATE: {
      // A dialog, a message box or another program takes the activation: the control that had
      // the focus gets it back when the window is active again (the slot list when none had
      // it), so the keys go on working without a Tab first.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focused = ::GetFocus();
        if (focused && ::IsChild(window_, focused)) focusBeforeDeactivation_ = focused;
        break;
      }
      if (HIWORD(wParam)) break;  // activated while minimised
      HWND target = focusBeforeDeactivation_;
      if (!target || !::IsWindow(target) || !::IsChild(window_, target)) target = slotList_.Handle();
      if (!target) break;
      ::SetFocus(target);
      return 0;
    }
    case WM_DPICHANGED:
      ApplyDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam), true);
      return 0;
    case WM_CLOSE:
      if (editor_ && editor_->MayClose()) ::DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      if (services_.quitOnClose) ::PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace sw2::win32
