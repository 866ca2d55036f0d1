/*
 * Runs a status bar whose full texts are kept in texts_, while the control itself gets only what
 * fits. ShowPanel does the fitting: it measures the panel, shortens the text and updates the
 * tooltip. SetPanelText, Arrange and AttachTooltips all end in it, so a change of text, width or
 * font is fitted again. Create has to run before the rest; tooltips can be attached later, as the
 * other methods skip their tooltip messages until then.
 */
#include "window_win32/status_panels.h"

#include <commctrl.h>

#include "editor/middle_shortening.h"
#include "platform/errors.h"
#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {

void StatusPanels::Create(HWND parent, int id, const RECT& box, int firstPanelWidth, HFONT font) {
  // The two CCS styles keep the bar in the given box; by default the control would dock and size
  // itself at the parent's bottom.
  bar_ = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE, box.left,
                           box.top, box.right - box.left, box.bottom - box.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  Arrange(firstPanelWidth, font);
}

void StatusPanels::AttachTooltips(HWND tooltips) {
  tooltips_ = tooltips;
  for (int panel = 0; panel < kPanelCount; ++panel) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tooltip window subclasses the bar to see its mouse messages, so nobody has to relay
    // them.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = bar_;
    // The bar's handle and this number together identify the tool; ShowPanel and Arrange must use
    // the same pair to reach it.
    tool.uId = static_cast<UINT_PTR>(panel);
    tool.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(bar_, SB_GETRECT, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(&tool.rect));
    ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ShowPanel(panel);
  }
}

void StatusPanels::SetPanelText(int panel, const std::wstring& text) {
  // The check belongs here because ShowPanel indexes the array unchecked.
  if (panel < 0 || panel >= kPanelCount) throw ListIndexError(panel);
  texts_[static_cast<std::size_t>(panel)] = text;
  ShowPanel(panel);
}

std::wstring StatusPanels::ShownText(int panel) const {
  // The length is in the low word only; the high word tells how the text is drawn.
  const auto length = LOWORD(::SendMessageW(bar_, SB_GETTEXTLENGTHW, static_cast<WPARAM>(panel), 0));
  // One more character for the terminating null, which the resize below cuts off again.
  std::wstring text(length + 1u, L'\0');
  ::SendMessageW(bar_, SB_GETTEXTW, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return text;
}

void StatusPanels::ShowPanel(int panel) {
  const std::wstring& text = texts_[static_cast<std::size_t>(panel)];
  // A part 200 pixels wide with an edge of 2 leaves 200 - 4 - 6 = 190 pixels for the text.
  RECT part{};
  ::SendMessageW(bar_, SB_GETRECT, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(&part));
  // The bar draws its text inside the part's border, with a few pixels on either side.
  const int room = part.right - part.left - 2 * ::GetSystemMetrics(SM_CXEDGE) - 6;
  const HDC dc = ::GetDC(bar_);
  // A fresh device context has the system font; measuring with it would give widths that differ
  // from what the bar draws.
  const HGDIOBJ before = font_ ? ::SelectObject(dc, font_) : nullptr;
  const std::wstring shown = Wide(ShortenInMiddle(Utf16(text), room, [dc](const std::u16string& part) {
    SIZE size{};
    const std::wstring wide = Wide(part);
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return static_cast<int>(size.cx);
  }));
  if (before) ::SelectObject(dc, before);
  ::ReleaseDC(bar_, dc);
  ::SendMessageW(bar_, SB_SETTEXTW, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(shown.c_str()));
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = bar_;
  tool.uId = static_cast<UINT_PTR>(panel);
  // Only a shortened text has more to show.
  tool.lpszText = const_cast<wchar_t*>(shown == text ? L"" : text.c_str());
  if (tooltips_) ::SendMessageW(tooltips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void StatusPanels::Place(const RECT& box, int firstPanelWidth, HFONT font) {
  ::MoveWindow(bar_, box.left, box.top, box.right - box.left, box.bottom - box.top, TRUE);
  Arrange(firstPanelWidth, font);
}

void StatusPanels::Arrange(int firstPanelWidth, HFONT font) {
  font_ = font;
  ::SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // These are right edges, not widths; -1 stretches the last part to the bar's right border.
  const int edges[kPanelCount] = {firstPanelWidth, -1};
  ::SendMessageW(bar_, SB_SETPARTS, kPanelCount, reinterpret_cast<LPARAM>(edges));
  // Tool areas do not follow the parts by themselves, so each is read back after SB_SETPARTS, and
  // its text is fitted to the new width and font.
  for (int panel = 0; panel < kPanelCount; ++panel) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = bar_;
    tool.uId = static_cast<UINT_PTR>(panel);
    ::SendMessageW(bar_, SB_GETRECT, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(&tool.rect));
    if (tooltips_) ::SendMessageW(tooltips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    ShowPanel(panel);
  }
}

}  // namespace sw2::win32
