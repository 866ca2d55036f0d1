#pragma once
// A preview picture in a panel with a lowered one-pixel bevel: the picture fills the inside,
// scaled by WIC to the panel's own size inside the bevel where that differs from the stored
// picture's (a screen of more than 96 dpi); without one the panel shows its caption "Missing
// image" in the middle. A double click and the context menu are passed on to the parent
// (WM_COMMAND with kPictureDoubleClicked, and WM_CONTEXTMENU).
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "pictures/preview_cache.h"
#include "pictures/preview_picture.h"

namespace sw2::win32 {

class PicturePanel {
 public:
  PicturePanel() = default;
  PicturePanel(const PicturePanel&) = delete;
  PicturePanel& operator=(const PicturePanel&) = delete;

  // Makes the panel as a child of `parent` with the control id `id` at `box`, its caption in `font`.
  void Create(HWND parent, int id, const RECT& box, HFONT font);
  HWND Handle() const { return panel_; }

  // Shows the picture resource `name` (decoded unless it is one shown lately); a name the
  // program carries no picture of clears the panel. Throws JpegError for a picture that
  // cannot be decoded.
  void ShowPicture(const std::string& name);
  void Clear();
  bool HasPicture() const { return picture_.has_value(); }
  const std::string& PictureName() const { return name_; }
  // The picture as shown, for tests: its size is the inside of the panel.
  const std::optional<PreviewPicture>& Picture() const { return picture_; }

  // Places the panel at `box`; a picture shown is scaled again to the new size.
  void Place(const RECT& box);

 private:
  static LRESULT CALLBACK Procedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc) const;
  SIZE InsideSize() const;

  HWND panel_ = nullptr;
  HFONT font_ = nullptr;
  std::string name_;
  PreviewCache previews_;
  std::shared_ptr<const PreviewPicture> stored_;  // as decoded
  std::optional<PreviewPicture> picture_;         // as shown: at the inside of the panel
};

}  // namespace sw2::win32
