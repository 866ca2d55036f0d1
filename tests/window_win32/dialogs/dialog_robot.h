#pragma once
// A user stand-in for the dialog tests: while the test's own thread shows a dialog (and runs
// its modal loop), a second thread finds the dialog by its caption among the test thread's
// windows, reads its controls and answers it by messages, as a user's clicks and typing would.
// A dialog that does not appear or does not close is reported, and closed, so a failing test
// ends instead of hanging.
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace sw2::test {

// Runs `show` on this thread while `answer` gets the dialog captioned `caption` on another;
// the value `show` returns.
template <typename Show>
auto Answered(const std::wstring& caption, const std::function<void(HWND dialog)>& answer, Show show);

// ---- what the answering thread uses ----
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
// Every descendant window of `parent`, in the system's order.
std::vector<HWND> Descendants(HWND parent);
// The button of `dialog` whose caption reads `caption` once "&" marks are left out.
HWND ButtonCaptioned(HWND dialog, const std::wstring& caption);
// Whether `dialog` has a child (a static, an edit ...) whose text is exactly `text`.
bool HasChildText(HWND dialog, const std::wstring& text);
// Clicks a button (also a tick, which changes its state first).
void Click(HWND button);
void SetText(HWND window, const std::wstring& text);
// Waits until `condition` holds, polling; false when it still does not after some seconds.
bool Eventually(const std::function<bool()>& condition);

// The system's message font at the DPI of `dialog`'s monitor is on `control`, and `dialog`
// lies inside its monitor's work area.
void ExpectMessageFontAndOnScreen(HWND dialog, HWND control);

// ---- the machinery of Answered ----
class AnsweringThread {
 public:
  AnsweringThread(std::wstring caption, std::function<void(HWND)> answer);
  ~AnsweringThread();  // waits for the answer to be done
  AnsweringThread(const AnsweringThread&) = delete;
  AnsweringThread& operator=(const AnsweringThread&) = delete;

 private:
  void Run(DWORD testThread);
  std::wstring caption_;
  std::function<void(HWND)> answer_;
  std::thread thread_;
};

template <typename Show>
auto Answered(const std::wstring& caption, const std::function<void(HWND dialog)>& answer, Show show) {
  AnsweringThread answering(caption, answer);
  return show();
}

}  // namespace sw2::test
