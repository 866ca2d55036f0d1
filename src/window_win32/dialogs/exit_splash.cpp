#include "window_win32/dialogs/exit_splash.h"

#include "editor/main_window_layout.h"
#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {
namespace {

constexpr UINT_PTR kExitTimer = 1;

HFONT Verdana(int pixelHeight, bool bold) {
  LOGFONTW font{};
  font.lfHeight = -pixelHeight;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;  // a sans serif where Verdana is missing
  wcscpy_s(font.lfFaceName, L"Verdana");
  return CreateFontIndirectW(&font);
}

class ExitSplash final : public ModalDialog {
 public:
  // A narrow caption bar with an empty caption and no buttons; fixed size.
  ExitSplash() : ModalDialog(L"", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW) {
    Declare(L"STATIC", kSplashTitle, SS_LEFT | SS_NOPREFIX, Wide(layout::kSplashTitleText));
    Declare(L"STATIC", kSplashCredit, SS_LEFT | SS_NOPREFIX, Wide(layout::kSplashCreditText));
    Declare(L"STATIC", kSplashThanks, SS_LEFT | SS_NOPREFIX, Wide(layout::kSplashThanksText));
  }
  ~ExitSplash() override {
    for (const HFONT font : {titleFont_, lineFont_})
      if (font) DeleteObject(font);
  }

 private:
  void OnInit() override {
    // The 1.5 s count from the splash's making, whatever the drawing takes.
    SetTimer(Window(), kExitTimer, layout::kExitTimerMs, nullptr);
  }

  void OnPlaced() override {
    // Drawn at once, before anything else the message loop has waiting.
    ShowWindow(Window(), SW_SHOW);
    UpdateWindow(Window());
  }

  SIZE Layout(SIZE) override {
    const DialogScale& s = Scale();
    for (const HFONT font : {titleFont_, lineFont_})
      if (font) DeleteObject(font);
    titleFont_ = Verdana(s(layout::kSplashTitlePixels), true);
    // The lines are in Verdana at its everyday size, 8 points.
    lineFont_ = Verdana(s(11), false);
    PlaceLabel(kSplashTitle, layout::kSplashTitle, titleFont_);
    PlaceLabel(kSplashCredit, layout::kSplashCredit, lineFont_);
    PlaceLabel(kSplashThanks, layout::kSplashThanks, lineFont_);
    return {s(layout::kSplashWidth), s(layout::kSplashHeight)};
  }

  // A label fits its text at its place.
  void PlaceLabel(int id, const layout::Box& box, HFONT font) {
    SendMessageW(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const SIZE size = MeasureText(Window(), font, ItemText(id));
    Place(id, Scale()(box.x), Scale()(box.y), size.cx, size.cy);
  }

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
    switch (message) {
      case WM_TIMER:
        if (wParam != kExitTimer) return false;
        KillTimer(Window(), kExitTimer);
        End(IDOK);
        return true;
      case WM_LBUTTONDOWN: {
        // Labels let clicks through to the splash; only a click on its surface closes it.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (ChildWindowFromPointEx(Window(), at, CWP_SKIPINVISIBLE) == Window()) End(IDOK);
        return true;
      }
      case WM_CTLCOLORDLG:
        result = reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_APPWORKSPACE));
        return true;
      case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        result = reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_APPWORKSPACE));
        return true;
      default:
        return false;
    }
  }

  // Escape and Enter do not close it: only the timer and a click do.
  bool OnCommand(int, int) override { return true; }

  HFONT titleFont_ = nullptr;
  HFONT lineFont_ = nullptr;
};

}  // namespace

void RunExitSplash(HWND owner) {
  ExitSplash splash;
  splash.Run(owner);
}

}  // namespace sw2::win32
