// What the Win32 window will stand on, proven under Wine in the Windows leg: the program's own
// resources (icon, manifest, version record) as slotwright2.exe will carry them, and a window
// with the kinds of controls the editor uses, made, laid out at 96 dpi and destroyed on the
// leg's X server.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_resources.h"
#include "platform/executable_path.h"
#include "support/windows_process.h"

namespace {

std::string ManifestText() {
  const HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  if (!found) return {};
  const HGLOBAL loaded = ::LoadResource(nullptr, found);
  const char* bytes = static_cast<const char*>(::LockResource(loaded));
  return bytes ? std::string(bytes, ::SizeofResource(nullptr, found)) : std::string();
}

TEST(WindowsProgramResources, IconManifestAndVersionAreCarried) {
  // The icon at the sizes Windows asks for: the title bar's, the taskbar's, Explorer's.
  for (const int size : {16, 32, 48, 256}) {
    SCOPED_TRACE(size);
    const HICON icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(SW2_APP_ICON),
                                                       IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr) << "no icon " << SW2_APP_ICON;
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP colour{};
    ASSERT_TRUE(info.hbmColor != nullptr);
    ::GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
  }

  const std::string manifest = ManifestText();
  for (const char* wanted : {"Microsoft.Windows.Common-Controls", "PerMonitorV2", "asInvoker", "UTF-8"})
    EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted << " is not in the manifest:\n" << manifest;

  // The manifest is honoured: this program's imports of the common controls are bound to
  // the side-by-side assembly of version 6 it names, not to the system folder's version 5.
  // (Wine's version 6 answers DllGetVersion with 5.81, so the module's place is what tells.)
  HMODULE controls = nullptr;
  ASSERT_TRUE(::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&::InitCommonControlsEx)),
                                   &controls));
  wchar_t controlsPath[MAX_PATH] = L"";
  ASSERT_GT(::GetModuleFileNameW(controls, controlsPath, MAX_PATH), 0u);
  ::CharLowerW(controlsPath);
  EXPECT_NE(std::wstring(controlsPath).find(L"microsoft.windows.common-controls_6595b64144ccf1df_6."), std::wstring::npos)
      << sw2::test::Narrow(controlsPath);

  // The program runs aware of each monitor's scale, as its manifest asks.
  EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);

  EXPECT_EQ(sw2::test::FileVersionResource(sw2::ExecutablePath()), SW2_PROJECT_VERSION);
}

LRESULT CALLBACK PlainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void PumpMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// A main window with a list, a report list, an editable drop-down box, an edit with its
// up-down control, a check box, a button and a status bar; its client area asked for at
// 96 dpi and read back.
TEST(WindowsWindow, ControlsAreMadeLaidOutAndDestroyedOnTheXServer) {
  // The leg's X server (Xvfb, 1280 × 1024), not a missing display.
  EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(::GetSystemMetrics(SM_CYSCREEN), 1024);

  INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
  ASSERT_TRUE(::InitCommonControlsEx(&common));
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = PlainWindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"Slotwright2EnvironmentTest";
  windowClass.hIcon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(SW2_APP_ICON), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  ASSERT_NE(::RegisterClassExW(&windowClass), 0);

  constexpr int kClientWidth = 521;
  constexpr int kClientHeight = 431;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  ASSERT_TRUE(::AdjustWindowRectEx(&frame, style, FALSE, 0));
  const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"Slotwright 2 v0.2.0.3", style, CW_USEDEFAULT,
                                        CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                        nullptr, instance, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::GetDpiForWindow(window), 96u);

  struct Control {
    const wchar_t* className;
    DWORD style;
    const wchar_t* text;
    RECT box;  // left, top, width, height
  };
  const Control controls[] = {
      {L"LISTBOX", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, L"", {8, 8, 145, 225}},
      {WC_LISTVIEWW, WS_BORDER | LVS_REPORT, L"", {8, 240, 145, 150}},
      {L"COMBOBOX", CBS_DROPDOWN | WS_VSCROLL, L"05 Lamb O'Genie", {160, 8, 193, 200}},
      {L"EDIT", WS_BORDER | ES_AUTOHSCROLL, L"3", {160, 40, 60, 21}},
      {L"BUTTON", BS_AUTOCHECKBOX, L"Mission enabled", {160, 70, 120, 17}},
      {L"BUTTON", BS_PUSHBUTTON, L"Patch", {160, 100, 75, 25}},
  };
  std::vector<HWND> made;
  for (const Control& control : controls) {
    const HWND child = ::CreateWindowExW(0, control.className, control.text, WS_CHILD | WS_VISIBLE | control.style,
                                         control.box.left, control.box.top, control.box.right, control.box.bottom, window,
                                         nullptr, instance, nullptr);
    ASSERT_NE(child, nullptr) << sw2::test::Narrow(control.className);
    // A combo box takes its text after it is made, as the window will set it.
    ::SetWindowTextW(child, control.text);
    made.push_back(child);
  }
  const HWND upDown = ::CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT |
                                        UDS_ARROWKEYS, 0, 0, 0, 0, window, nullptr, instance, nullptr);
  ASSERT_NE(upDown, nullptr);
  ::SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(made[3]), 0);
  ::SendMessageW(upDown, UDM_SETRANGE32, 0, 5);
  ::SendMessageW(upDown, UDM_SETPOS32, 0, 4);
  const HWND status = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"Ready...", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window,
                                        nullptr, instance, nullptr);
  ASSERT_NE(status, nullptr);

  ::ShowWindow(window, SW_SHOWNORMAL);
  ::UpdateWindow(window);
  PumpMessages();
  EXPECT_TRUE(::IsWindowVisible(window));

  RECT client{};
  ASSERT_TRUE(::GetClientRect(window, &client));
  EXPECT_EQ(client.right - client.left, kClientWidth);
  EXPECT_EQ(client.bottom - client.top, kClientHeight);
  // The controls answer as the window will use them: the up-down wrote its position into its
  // buddy edit, the drop-down box kept its typed text.
  wchar_t text[64];
  ::GetWindowTextW(made[3], text, 64);
  EXPECT_STREQ(text, L"4");
  ::GetWindowTextW(made[2], text, 64);
  EXPECT_STREQ(text, L"05 Lamb O'Genie");

  ASSERT_TRUE(::DestroyWindow(window));
  PumpMessages();
  EXPECT_FALSE(::IsWindow(window));
  for (const HWND child : made) EXPECT_FALSE(::IsWindow(child));
  EXPECT_TRUE(::UnregisterClassW(windowClass.lpszClassName, instance));
}

}  // namespace
