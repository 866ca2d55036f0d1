#include "window_win32/dialogs/dialog_scale.h"

#include <shellscalingapi.h>

namespace sw2::win32 {

HFONT CreateMessageFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    // Older systems know the metrics at the system's DPI only.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(GetDpiForSystem()));
  }
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

SIZE MeasureText(HWND window, HFONT font, const std::wstring& text, int wrapWidth) {
  const HDC context = GetDC(window);
  const HGDIOBJ previous = SelectObject(context, font);
  RECT box{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
  UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
  if (wrapWidth > 0) format |= DT_WORDBREAK;  // line breaks in the text break lines either way
  // An empty text still takes one line.
  DrawTextW(context, text.empty() ? L" " : text.c_str(), -1, &box, format);
  SelectObject(context, previous);
  ReleaseDC(window, context);
  return {box.right - box.left, box.bottom - box.top};
}

UINT MonitorDpi(HMONITOR monitor) {
  UINT x = 96, y = 96;
  if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y))) return GetDpiForSystem();
  return y;
}

}  // namespace sw2::win32
