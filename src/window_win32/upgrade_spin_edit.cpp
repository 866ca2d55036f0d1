#include "window_win32/upgrade_spin_edit.h"

#include <string>

#include "editor/upgrade_field.h"
#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {
namespace {

// The arrows sit in the middle of a range they never leave, so they always step.
constexpr int kArrowsLow = 0;
constexpr int kArrowsHigh = 100;
// OnDeltaPosition refuses every move, so the position stays at 50 and there is always room for a
// step up or down.
constexpr int kArrowsMiddle = 50;

wchar_t DecimalSeparator() {
  // Preset to a point in case the locale call writes nothing. Only the first character of the
  // separator is used.
  wchar_t separator[4] = L".";
  ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4);
  return separator[0];
}

}  // namespace

void UpgradeSpinEdit::Create(HWND parent, int id, int arrowsId, const RECT& box, int arrowsWidth, HFONT font) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  const int height = box.bottom - box.top;
  field_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                             box.left, box.top, box.right - box.left - arrowsWidth, height, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  ::SendMessageW(field_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::SendMessageW(field_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
  // A paste arrives as no character: the field's own limit keeps it within the typing rules' length.
  ::SendMessageW(field_, EM_LIMITTEXT, kUpgradeMaxTypedLength, 0);
  ::SetWindowSubclass(field_, FieldProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
  arrows_ = ::CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_HOTTRACK,
                              box.right - arrowsWidth, box.top, arrowsWidth, height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(arrowsId)), instance, nullptr);
  ::SendMessageW(arrows_, UDM_SETRANGE32, kArrowsLow, kArrowsHigh);
  ::SendMessageW(arrows_, UDM_SETPOS32, 0, kArrowsMiddle);
  ::SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field_), 0);
  // Taking a buddy may size the arrows anew: back to our width.
  ::MoveWindow(arrows_, box.right - arrowsWidth, box.top, arrowsWidth, height, FALSE);
}

LRESULT CALLBACK UpgradeSpinEdit::FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                 DWORD_PTR) {
  if (message == WM_CHAR && wParam >= 0x20) {
    // The text the character would leave: it replaces the marked part, or goes in at the caret.
    const std::u16string before = Utf16(WindowText(field));
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::u16string after = before;
    if (start <= end && end <= after.size()) after.replace(start, end - start, 1, static_cast<char16_t>(wParam));
    if (!UpgradeEditAllowed(before, after, static_cast<char16_t>(DecimalSeparator()))) {
      ::MessageBeep(MB_OK);
      return 0;
    }
  }
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(field, FieldProcedure, 1);
  return ::DefSubclassProc(field, message, wParam, lParam);
}

int UpgradeSpinEdit::Value() const { return UpgradeLevelOf(Utf16(WindowText(field_))); }

void UpgradeSpinEdit::SetValue(int value) {
  const std::wstring text = std::to_wstring(value);
  // Setting equal text would still move the caret to the start and notify the parent of a change.
  // The comparison is by text, so "007" is rewritten as "7".
  if (WindowText(field_) != text) ::SetWindowTextW(field_, text.c_str());
}

void UpgradeSpinEdit::ShowNoValue() { ::SetWindowTextW(field_, L""); }

void UpgradeSpinEdit::Place(const RECT& box, int arrowsWidth) {
  const int height = box.bottom - box.top;
  ::MoveWindow(field_, box.left, box.top, box.right - box.left - arrowsWidth, height, TRUE);
  ::MoveWindow(arrows_, box.right - arrowsWidth, box.top, arrowsWidth, height, TRUE);
  // The digits use the whole field: no margins beside them.
  ::SendMessageW(field_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
}

LRESULT UpgradeSpinEdit::OnDeltaPosition(const NMUPDOWN& change) {
  SetValue(SteppedUpgradeLevel(Value(), change.iDelta));
  ::SendMessageW(field_, EM_SETSEL, 0, -1);
  return 1;
}

}  // namespace sw2::win32
