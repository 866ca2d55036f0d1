/*
 * Makes a bold copy of a font, changing nothing but its weight.
 */
#include "window_win32/dpi_layout.h"

namespace sw2::win32 {

HFONT CreateBoldFont(HFONT font) {
  LOGFONTW bold{};
  ::GetObjectW(font, sizeof bold, &bold);
  bold.lfWeight = FW_BOLD;
  return ::CreateFontIndirectW(&bold);
}

}  // namespace sw2::win32
