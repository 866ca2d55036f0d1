/*
 * Creates GDI fonts from a filled-in LOGFONTW and hands each new handle to the caller.
 */
#include "window_win32/dpi_layout.h"

namespace sw2::win32 {

HFONT CreateBoldFont(HFONT font) {
  LOGFONTW bold{};
  ::GetObjectW(font, sizeof bold, &bold);
  bold.lfWeight = FW_BOLD;
  return ::CreateFontIndirectW(&bold);
}

HFONT CreateFixedFont(int pixels, UINT dpi) {
  LOGFONTW font{};
  // A negative height asks for character height, not cell height: 12 pixels at 144 dpi give -18.
  font.lfHeight = -Scaled(pixels, dpi);
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpynW(font.lfFaceName, L"Courier New", LF_FACESIZE);
  return ::CreateFontIndirectW(&font);
}

}  // namespace sw2::win32
