#pragma once
// The information memo: the loaded slot's date, car, race, money and upgrades as lines of
// text. It lies right of the client area and stays hidden. An edit box lays its text out even
// then (the first slot's summary cost some 12 ms under Wine), so while hidden the memo only
// holds the text and puts it in when it is shown.
#include <windows.h>

#include <string>

namespace sw2::win32 {

class InformationMemo {
 public:
  InformationMemo() = default;
  InformationMemo(const InformationMemo&) = delete;
  InformationMemo& operator=(const InformationMemo&) = delete;

  // Takes over `memo`, a multi-line edit box made at its place, and hides it.
  void Attach(HWND memo);
  HWND Handle() const { return memo_; }

  // Lines end in "\r\n". Laid out now when the memo is visible, else when it is next shown.
  void SetText(const std::wstring& text);
  // The text last set, shown or held.
  std::wstring Text() const;

 private:
  static LRESULT CALLBACK Procedure(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
  void PutIn(const std::wstring& text);

  HWND memo_ = nullptr;
  std::wstring held_;
  bool holding_ = false;
};

}  // namespace sw2::win32
