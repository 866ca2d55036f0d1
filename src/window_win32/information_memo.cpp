/*
 * Delays filling a hidden memo control until it is shown. SetText stores the text while the memo
 * is invisible, and the subclass procedure puts it in on WM_SHOWWINDOW; Text answers from
 * whichever place holds the current text. Attach must come first, and the object must outlive the
 * window, which keeps a pointer to it.
 */
#include "window_win32/information_memo.h"

#include <commctrl.h>

namespace sw2::win32 {

void InformationMemo::Attach(HWND memo) {
  memo_ = memo;
  ::ShowWindow(memo_, SW_HIDE);
  ::SetWindowSubclass(memo_, Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

void InformationMemo::SetText(const std::wstring& text) {
  if (::IsWindowVisible(memo_)) {
    holding_ = false;
    PutIn(text);
    return;
  }
  held_ = text;
  holding_ = true;
}

std::wstring InformationMemo::Text() const {
  if (holding_) return held_;
  // One extra place for the terminator, which the resize to the copied length removes again.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(memo_)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(memo_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void InformationMemo::PutIn(const std::wstring& text) {
  // Not laid out again when it reads the same (a refresh of an unchanged slot).
  if (Text() != text) ::SetWindowTextW(memo_, text.c_str());
}

LRESULT CALLBACK InformationMemo::Procedure(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self) {
  auto* owner = reinterpret_cast<InformationMemo*>(self);
  if (message == WM_SHOWWINDOW && wParam && owner->holding_) {
    // Cleared before PutIn, which compares with Text(): while holding_ is set, that would return
    // held_ itself and the control would never be filled.
    owner->holding_ = false;
    owner->PutIn(owner->held_);
    owner->held_.clear();
  }
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(memo, Procedure, 1);
  return ::DefSubclassProc(memo, message, wParam, lParam);
}

}  // namespace sw2::win32
