#pragma once
// The slot list: an owner-drawn list box without data of its own (LBS_NODATA), whose rows are
// made from the savegame's bytes when drawn, so a savegame of a thousand saves lists at once.
// The newest record is drawn bold, a record the game skips greyed; each row's tooltip says
// when it was saved and what the marks mean.
#include <windows.h>

#include <string>

#include "editor/slot_rows.h"

namespace sw2::win32 {

class SlotList {
 public:
  SlotList() = default;
  SlotList(const SlotList&) = delete;
  SlotList& operator=(const SlotList&) = delete;

  // Makes the list as a child of `parent` with the control id `id` at `at`, with the fonts of
  // SetFonts. Delete and the other keys reach the parent as WM_VKEYTOITEM.
  void Create(HWND parent, int id, const RECT& at, HFONT font, HFONT boldFont);
  HWND Handle() const { return list_; }

  // Replaces the rows; nothing is selected afterwards.
  void Show(SlotRows rows);
  const SlotRows& Rows() const { return rows_; }
  // The row under `clientPoint` (in the list's client coordinates), or -1.
  int RowAt(POINT clientPoint) const;
  // The row's tooltip; "Slots" where no row is.
  std::wstring TooltipOf(int row) const;

  // Fonts at the window's DPI: `font` for the rows, `boldFont` for the newest; the row height
  // follows the font.
  void SetFonts(HFONT font, HFONT boldFont);
  void Draw(const DRAWITEMSTRUCT& item) const;

 private:
  HWND list_ = nullptr;
  SlotRows rows_;
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
};

}  // namespace sw2::win32
