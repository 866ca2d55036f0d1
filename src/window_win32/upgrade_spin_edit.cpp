/*
 * Joins an edit field and a pair of arrows into one number box in which the field's text is the
 * only place the value is kept. The arrows merely report steps: OnDeltaPosition reads the field,
 * adds the step, writes the result back and refuses the arrows' own move. FieldProcedure filters
 * what is typed, but the text can still be no number, such as a lone "-", so Value has a fallback.
 */
#include "window_win32/upgrade_spin_edit.h"

#include <limits>
#include <string>

#include "util/integer_conversion.h"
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
  // The field gives up the arrows' width on the right: a box 60 wide with arrows of 16 leaves it
  // 44.
  field_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                             box.left, box.top, box.right - box.left - arrowsWidth, height, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  ::SendMessageW(field_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::SendMessageW(field_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
  ::SendMessageW(field_, EM_LIMITTEXT, kMaxTypedLength, 0);
  ::SetWindowSubclass(field_, FieldProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
  // UDS_SETBUDDYINT is left out on purpose of the design: with it the control would write its own
  // position into the field. UDS_ARROWKEYS makes the up and down keys step too.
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
  // Codes below 0x20 pass untouched, because Backspace and Ctrl shortcuts such as Ctrl+C also
  // arrive as WM_CHAR.
  if (message == WM_CHAR && wParam >= 0x20) {
    const auto typed = static_cast<wchar_t>(wParam);
    const bool allowed = (typed >= L'0' && typed <= L'9') || typed == L'+' || typed == L'-' || typed == DecimalSeparator();
    if (!allowed) {
      ::MessageBeep(MB_OK);
      return 0;
    }
  }
  // A subclass has to be taken off before its window is gone. The id 1 must match the one given in
  // Create.
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(field, FieldProcedure, 1);
  return ::DefSubclassProc(field, message, wParam, lParam);
}

// Text that yields no number counts as 0, so stepping up from an empty field gives 1.
int UpgradeSpinEdit::Value() const { return TryStrToInt(Utf16(WindowText(field_))).value_or(0); }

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
  // Added in 64 bits so the sum cannot overflow: 2147483647 plus 1 becomes 2147483648 and is then
  // limited to 2147483647.
  const long long stepped = static_cast<long long>(Value()) + change.iDelta;
  const long long low = std::numeric_limits<int>::min();
  const long long high = std::numeric_limits<int>::max();
  SetValue(static_cast<int>(stepped < low ? low : stepped > high ? high : stepped));
  ::SendMessageW(field_, EM_SETSEL, 0, -1);
  // A nonzero answer to UDN_DELTAPOS stops the arrows from changing their position, so the parent
  // has to pass this result on.
  return 1;
}

}  // namespace sw2::win32
