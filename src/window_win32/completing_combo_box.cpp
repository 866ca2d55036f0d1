#include "window_win32/completing_combo_box.h"

#include <commctrl.h>

#include "editor/typed_completion.h"
#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {
namespace {

// Notifications that arrive while the program changes the box are its own, not the user's.
class Quiet {
 public:
  explicit Quiet(int& counter) : counter_(counter) { ++counter_; }
  ~Quiet() { --counter_; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  int& counter_;
};

}  // namespace

void CompletingComboBox::Create(HWND parent, int id, const RECT& field, int listHeight, HFONT font) {
  const int height = field.bottom - field.top;
  box_ = ::CreateWindowExW(0, WC_COMBOBOXW, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, field.left,
                           field.top, field.right - field.left, height + listHeight, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetFieldHeight(height);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (::GetComboBoxInfo(box_, &info)) field_ = info.hwndItem;
  if (field_) ::SetWindowSubclass(field_, FieldProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK CompletingComboBox::FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                    DWORD_PTR self) {
  auto* box = reinterpret_cast<CompletingComboBox*>(self);
  if (message == WM_CHAR) {
    // The field takes the character first; the completion follows once it is in, and only
    // then does the parent hear of the change.
    const std::wstring before = box->Text();
    ++box->typing_;
    const LRESULT result = ::DefSubclassProc(field, message, wParam, lParam);
    --box->typing_;
    if (box->Text() != before) {
      // A printable character inserts; Backspace and the control keys do not complete.
      if (wParam >= 0x20 && wParam != 0x7F) box->Complete();
      box->FollowTextWithItem();
      ::SendMessageW(::GetParent(box->box_), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box->box_), kTypedNotification),
                     reinterpret_cast<LPARAM>(box->box_));
    }
    return result;
  }
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(field, FieldProcedure, 1);
  return ::DefSubclassProc(field, message, wParam, lParam);
}

void CompletingComboBox::SetMaxTypedLength(int length) { ::SendMessageW(box_, CB_LIMITTEXT, length, 0); }

void CompletingComboBox::ReplaceItems(const std::vector<std::u16string>& items) {
  Quiet quiet(quiet_);
  const std::wstring text = Text();
  ::SendMessageW(box_, WM_SETREDRAW, FALSE, 0);
  // Emptying the list empties the field too: its text is put back below.
  ::SendMessageW(box_, CB_RESETCONTENT, 0, 0);
  std::size_t characters = 0;
  for (const std::u16string& item : items) characters += item.size() + 1;
  ::SendMessageW(box_, CB_INITSTORAGE, items.size(), characters * sizeof(wchar_t));
  for (const std::u16string& item : items)
    ::SendMessageW(box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  ::SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
  items_ = items;
  current_ = -1;
  ::SetWindowTextW(box_, text.c_str());
  ::InvalidateRect(box_, nullptr, TRUE);
}

void CompletingComboBox::SelectItem(int index) {
  Quiet quiet(quiet_);
  if (index >= 0 && static_cast<std::size_t>(index) < items_.size()) {
    ::SendMessageW(box_, CB_SETCURSEL, index, 0);
    current_ = index;
  } else {
    ::SendMessageW(box_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SetWindowTextW(box_, L"");
    current_ = -1;
  }
}

std::wstring CompletingComboBox::Text() const { return WindowText(box_); }

void CompletingComboBox::SetText(const std::wstring& text) {
  if (Text() == text) return;
  Quiet quiet(quiet_);
  ::SetWindowTextW(box_, text.c_str());
}

void CompletingComboBox::SelectAllText() { ::SendMessageW(box_, CB_SETEDITSEL, 0, MAKELPARAM(0, -1)); }

void CompletingComboBox::Place(const RECT& field, int listHeight) {
  const int height = field.bottom - field.top;
  SetFieldHeight(height);
  ::MoveWindow(box_, field.left, field.top, field.right - field.left, height + listHeight, TRUE);
}

void CompletingComboBox::SetFieldHeight(int height) {
  // The selection field's item height: the field's height less its border, which the
  // control adds around it.
  const int border = 2 * ::GetSystemMetrics(SM_CYEDGE) + 2;
  if (height > border) ::SendMessageW(box_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - border);
}

bool CompletingComboBox::UserChanged(WORD notification) {
  if (notification == CBN_KILLFOCUS) {
    // The text stays marked after the focus left (a pick or a completion marks it), so several
    // boxes would look selected at once: the mark goes with the focus.
    ::SendMessageW(box_, CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
    return false;
  }
  if (quiet_ > 0) return false;
  if (notification == CBN_SELCHANGE) {
    const int picked = static_cast<int>(::SendMessageW(box_, CB_GETCURSEL, 0, 0));
    if (picked < 0 || static_cast<std::size_t>(picked) >= items_.size()) return false;
    // The field may still show the text before the pick: show the picked item's now.
    Quiet quiet(quiet_);
    ::SetWindowTextW(box_, Wide(items_[static_cast<std::size_t>(picked)]).c_str());
    SelectAllText();
    current_ = picked;
    return true;
  }
  if (notification == kTypedNotification) return true;
  // A typed character is reported once completed; other edits (a paste, Delete, a cut) now.
  if (notification == CBN_EDITCHANGE && typing_ == 0) {
    FollowTextWithItem();
    return true;
  }
  return false;
}

void CompletingComboBox::Complete() {
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(box_, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // A marked part left after the character went in is no caret: nothing is completed then.
  const std::size_t caret = start == end ? start : std::u16string::npos;
  const std::optional<Completion> completion = CompleteTyped(items_, Utf16(Text()), caret);
  if (!completion) return;
  Quiet quiet(quiet_);
  ::SetWindowTextW(box_, Wide(completion->text).c_str());
  ::SendMessageW(box_, CB_SETEDITSEL, 0, MAKELPARAM(completion->markedFrom, -1));
}

void CompletingComboBox::FollowTextWithItem() { current_ = ItemMatching(items_, Utf16(Text())); }

}  // namespace sw2::win32
