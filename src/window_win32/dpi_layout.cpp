#include "window_win32/dpi_layout.h"

namespace sw2::win32 {

HFONT CreateMessageFont(UINT dpi, bool bold) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    // Without the system's answer: the usual 9-point face at this DPI.
    metrics.lfMessageFont = LOGFONTW{};
    metrics.lfMessageFont.lfHeight = -::MulDiv(9, static_cast<int>(dpi), 72);
    metrics.lfMessageFont.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(metrics.lfMessageFont.lfFaceName, L"Segoe UI", LF_FACESIZE);
  }
  if (bold) metrics.lfMessageFont.lfWeight = FW_BOLD;
  return ::CreateFontIndirectW(&metrics.lfMessageFont);
}

HFONT CreateFixedFont(int pixels, UINT dpi) {
  LOGFONTW font{};
  font.lfHeight = -Scaled(pixels, dpi);
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpynW(font.lfFaceName, L"Courier New", LF_FACESIZE);
  return ::CreateFontIndirectW(&font);
}

}  // namespace sw2::win32
