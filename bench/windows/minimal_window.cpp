// The baseline of the start-up benchmark: a plain Win32 program that shows one window with the
// editor's kinds and number of controls (two lists, four drop-down boxes with their items, six
// edits with up-down arrows, a check box, a read-only field, seven buttons, a status bar, two
// picture frames and the labels) and ends once the window is drawn, the same way the editor's
// probe ends.
#include <windows.h>
#include <commctrl.h>

#include <string>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND Make(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int width, int height,
          DWORD extended = 0) {
  return ::CreateWindowExW(extended, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&common);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  windowClass.lpszClassName = L"MinimalWindow";
  ::RegisterClassExW(&windowClass);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT frame{0, 0, 579, 439};
  ::AdjustWindowRectEx(&frame, style, FALSE, 0);
  const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"Minimal", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                        nullptr);
  for (int i = 0; i < 11; ++i) Make(window, WC_STATICW, L"Label", SS_LEFT, 8 + (i % 3) * 200, 8 + (i / 3) * 40, 60, 14);
  for (int i = 0; i < 2; ++i) {
    const HWND list = Make(window, WC_LISTBOXW, L"", WS_VSCROLL | LBS_NOTIFY, 8 + i * 200, 23, 194, 187, WS_EX_CLIENTEDGE);
    for (int row = 0; row < 20; ++row)
      ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((L"Row " + std::to_wstring(row)).c_str()));
  }
  for (int i = 0; i < 4; ++i) {
    const HWND box = Make(window, WC_COMBOBOXW, L"", CBS_DROPDOWN | WS_VSCROLL, 8 + i * 140, 234, 130, 200);
    for (int item = 0; item < 50; ++item)
      ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((L"Item " + std::to_wstring(item)).c_str()));
    ::SetWindowTextW(box, L"Item 5");
  }
  for (int i = 0; i < 6; ++i) {
    const HWND edit = Make(window, WC_EDITW, L"30", ES_AUTOHSCROLL, 410 + (i % 2) * 40, 64 + (i / 2) * 28, 36, 22, WS_EX_CLIENTEDGE);
    const HWND arrows = Make(window, UPDOWN_CLASSW, L"", UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 0, 0);
    ::SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  }
  Make(window, WC_BUTTONW, L"Mission enabled", BS_AUTOCHECKBOX, 91, 218, 112, 17);
  Make(window, WC_EDITW, L"01.01.2000 12:00", ES_READONLY, 410, 23, 160, 20, WS_EX_CLIENTEDGE);
  for (int i = 0; i < 7; ++i) Make(window, WC_BUTTONW, L"Button", BS_PUSHBUTTON, 410 + (i % 2) * 86, 260 + (i / 2) * 52, 80, 50);
  for (int i = 0; i < 2; ++i) Make(window, WC_STATICW, L"Missing image", SS_CENTER | SS_SUNKEN, 9 + i * 201, 262, 195, 152);
  const HWND status = Make(window, STATUSCLASSNAMEW, L"Ready...", 0, 0, 0, 0, 0);
  const int parts[] = {150, -1};
  ::SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  ::ShowWindow(window, SW_SHOWNORMAL);
  ::UpdateWindow(window);
  // Ends when the loop first runs dry: the window and its controls are drawn.
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::ExitProcess(0);
}
