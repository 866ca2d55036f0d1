#pragma once
// What a dialog needs to be drawn for one monitor: its DPI, lengths of the 96-dpi layout
// scaled to it, the system's message font at that DPI, and the size of texts in a font.
#include <windows.h>

#include <string>

namespace sw2::win32 {

class DialogScale {
 public:
  explicit DialogScale(UINT dpi) : dpi_(dpi) {}
  UINT Dpi() const { return dpi_; }
  // A length of the 96-dpi layout at this DPI.
  int operator()(int pixelsAt96) const { return MulDiv(pixelsAt96, static_cast<int>(dpi_), 96); }
  // A system metric (SM_CXMENUCHECK, SM_CXVSCROLL, ...) at this DPI.
  int Metric(int index) const { return GetSystemMetricsForDpi(index, dpi_); }

 private:
  UINT dpi_;
};

// The system's message font (the one message boxes use) at `dpi`; the caller deletes it.
HFONT CreateMessageFont(UINT dpi);

// The size of `text` with its own line breaks, also wrapped at `wrapWidth` when it is above 0.
SIZE MeasureText(HWND window, HFONT font, const std::wstring& text, int wrapWidth = 0);

// The effective DPI of `monitor`.
UINT MonitorDpi(HMONITOR monitor);

}  // namespace sw2::win32
