#pragma once
// The 96-dpi layout boxes (editor/main_window_layout.h) at a monitor's DPI, and the fonts the
// window draws with at that DPI besides the message font (dialogs/dialog_scale.h). Windows
// builds only.
#include <windows.h>

#include "editor/main_window_layout.h"

namespace sw2::win32 {

inline constexpr int kLayoutDpi = 96;

// `pixels` at 96 dpi, at `dpi`.
inline int Scaled(int pixels, UINT dpi) { return ::MulDiv(pixels, static_cast<int>(dpi), kLayoutDpi); }

// A layout box at `dpi`: left, top, right, bottom.
inline RECT ScaledRect(const layout::Box& box, UINT dpi) {
  const int left = Scaled(box.x, dpi);
  const int top = Scaled(box.y, dpi);
  return RECT{left, top, left + Scaled(box.width, dpi), top + Scaled(box.height, dpi)};
}

// A font the window owns, deleted with it.
class OwnedFont {
 public:
  OwnedFont() = default;
  explicit OwnedFont(HFONT font) : font_(font) {}
  ~OwnedFont() { Reset(); }
  OwnedFont(const OwnedFont&) = delete;
  OwnedFont& operator=(const OwnedFont&) = delete;
  OwnedFont& operator=(OwnedFont&& other) noexcept {
    if (this != &other) {
      Reset();
      font_ = other.font_;
      other.font_ = nullptr;
    }
    return *this;
  }
  HFONT get() const { return font_; }

 private:
  void Reset() {
    if (font_) ::DeleteObject(font_);
    font_ = nullptr;
  }
  HFONT font_ = nullptr;
};

// `font` in bold; the caller deletes it.
HFONT CreateBoldFont(HFONT font);

}  // namespace sw2::win32
