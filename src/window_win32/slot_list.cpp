/*
 * Runs a list box that knows only how many rows it has, while rows_ holds what they say. Show
 * replaces both together, and Draw then asks rows_ for each row the list box wants painted. RowAt
 * and TooltipOf work as a pair, from a mouse position to a row and from the row to its text. The
 * count in rows_ is the limit that every row index is checked against.
 */
#include "window_win32/slot_list.h"

#include <commctrl.h>

#include <utility>

#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {

void SlotList::Create(HWND parent, int id, const RECT& at, HFONT font, HFONT boldFont) {
  // LBS_NODATA works only with a fixed-height owner-drawn list that neither sorts nor keeps
  // strings, so those styles must not be added here.
  list_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                LBS_NODATA | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
                            at.left, at.top, at.right - at.left, at.bottom - at.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  SetFonts(font, boldFont);
}

void SlotList::Show(SlotRows rows) {
  // The rows change before the count, so whatever the list box asks for afterwards is answered
  // from the new rows. The old selection is dropped because its index could now mean a different
  // save.
  rows_ = std::move(rows);
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list_, LB_SETCOUNT, static_cast<WPARAM>(rows_.Count()), 0);
  ::SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
}

int SlotList::RowAt(POINT clientPoint) const {
  const LRESULT hit = ::SendMessageW(list_, LB_ITEMFROMPOINT, 0, MAKELPARAM(clientPoint.x, clientPoint.y));
  if (HIWORD(hit) != 0) return -1;  // outside every row
  const int row = LOWORD(hit);
  // The count has the last word. In an empty list 0 < 0 fails, so even index 0 gives -1.
  return row < rows_.Count() ? row : -1;
}

std::wstring SlotList::TooltipOf(int row) const {
  // Takes the -1 of RowAt directly, so callers need no check between the two.
  if (row < 0 || row >= rows_.Count()) return L"Slots";
  return Wide(rows_.Row(row).tooltip);
}

void SlotList::SetFonts(HFONT font, HFONT boldFont) {
  font_ = font;
  boldFont_ = boldFont;
  ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // All rows share one height, so it is measured with the bold font, which the newest row is drawn
  // in. A tmHeight of 16 gives rows of 18 pixels.
  const HDC dc = ::GetDC(list_);
  const HGDIOBJ before = ::SelectObject(dc, boldFont);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, before);
  ::ReleaseDC(list_, dc);
  ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, metrics.tmHeight + 2);
  ::InvalidateRect(list_, nullptr, TRUE);
}

void SlotList::Draw(const DRAWITEMSTRUCT& item) const {
  const HDC dc = item.hDC;
  RECT box = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  ::FillRect(dc, &box, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An empty list with the focus is drawn with an itemID of -1. Then no text is drawn, but the
  // background and the focus rectangle still are.
  const int row = static_cast<int>(item.itemID);
  if (row >= 0 && row < rows_.Count()) {
    const SlotRow shown = rows_.Row(row);
    // The game refuses a record without its mark; the editor still lets the player mend it.
    COLORREF colour = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    // A selected row keeps the highlight text colour even if skipped, since grey would be hard to
    // read on the highlight.
    if (shown.skipped && !selected) colour = ::GetSysColor(COLOR_GRAYTEXT);
    const HGDIOBJ before = ::SelectObject(dc, shown.newest ? boldFont_ : font_);
    ::SetTextColor(dc, colour);
    ::SetBkMode(dc, TRANSPARENT);
    RECT text = box;
    text.left += 2;
    const std::wstring caption = Wide(shown.text);
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, before);
  }
  // DrawFocusRect inverts pixels, so it has to come after the fill and the text.
  if (item.itemState & ODS_FOCUS) ::DrawFocusRect(dc, &box);
}

}  // namespace sw2::win32
