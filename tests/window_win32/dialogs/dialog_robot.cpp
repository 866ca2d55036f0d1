/*
 * Finds a visible dialog by its caption from a second thread, lets a callback drive it with window
 * messages, and turns a dialog that is missing or stays open into a test failure. AnsweringThread
 * takes the id of the thread that constructs it, and its worker polls that thread's windows
 * through Eventually and FindDialog until one matches. The callback then runs on the worker, which
 * afterwards waits for the dialog to go. The destructor joins the worker, so whatever the callback
 * wrote can be read once it returns.
 */
#include "dialog_robot.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/windows_process.h"

namespace sw2::test {
namespace {

// Generous: Wine on a loaded machine can take seconds to make its first dialog.
constexpr auto kPatience = std::chrono::seconds(30);

struct Search {
  const std::wstring* caption;
  HWND found = nullptr;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<Search*>(lParam);
  if (IsWindowVisible(window) && ClassOf(window) == L"#32770" && TextOf(window) == *search.caption) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindDialog(DWORD thread, const std::wstring& caption) {
  Search search{&caption};
  EnumThreadWindows(thread, &CheckWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

std::wstring TextOf(HWND window) {
  // The length leaves out the terminating null, so one more character is reserved for it; the
  // resize then cuts to the count really copied. "OK" needs a buffer of 3 and ends as a string of
  // 2.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, 256);
  return name;
}

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND ButtonCaptioned(HWND dialog, const std::wstring& caption) {
  for (const HWND child : Descendants(dialog)) {
    if (_wcsicmp(ClassOf(child).c_str(), L"Button") != 0) continue;
    std::wstring text = TextOf(child);
    // Captions keep their mnemonic marks, so "&Yes" has to become "Yes" before it is compared.
    std::erase(text, L'&');
    if (text == caption) return child;
  }
  return nullptr;
}

bool HasChildText(HWND dialog, const std::wstring& text) {
  for (const HWND child : Descendants(dialog))
    if (TextOf(child) == text) return true;
  return false;
}

void Click(HWND button) {
  ASSERT_NE(button, nullptr) << "no such button";
  // Sent, not posted: the call returns after the button's own thread has handled the click, so a
  // tick's new state can be read at once.
  SendMessageW(button, BM_CLICK, 0, 0);
}

void SetText(HWND window, const std::wstring& text) {
  ASSERT_NE(window, nullptr) << "no such control";
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool Eventually(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Sleep(20);
  }
  return true;
}

void ExpectMessageFontAndOnScreen(HWND dialog, HWND control) {
  const UINT dpi = GetDpiForWindow(dialog);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi));
  LOGFONTW used{};
  ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof used, &used), 0);
  EXPECT_STREQ(used.lfFaceName, metrics.lfMessageFont.lfFaceName);
  EXPECT_EQ(used.lfHeight, metrics.lfMessageFont.lfHeight);

  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
  RECT placed{};
  GetWindowRect(dialog, &placed);
  EXPECT_GE(placed.left, monitor.rcWork.left);
  EXPECT_GE(placed.top, monitor.rcWork.top);
  EXPECT_LE(placed.right, monitor.rcWork.right);
  EXPECT_LE(placed.bottom, monitor.rcWork.bottom);
}

// The thread id is taken here, on the constructing thread, because inside Run it would be the
// worker's own. thread_ is declared last, so caption_ and answer_ are ready before Run reads them.
AnsweringThread::AnsweringThread(std::wstring caption, std::function<void(HWND)> answer)
    : caption_(std::move(caption)), answer_(std::move(answer)), thread_(&AnsweringThread::Run, this, GetCurrentThreadId()) {}

AnsweringThread::~AnsweringThread() { thread_.join(); }

void AnsweringThread::Run(DWORD testThread) {
  HWND dialog = nullptr;
  if (!Eventually([&] { return (dialog = FindDialog(testThread, caption_)) != nullptr; })) {
    ADD_FAILURE() << "no dialog captioned \"" << Narrow(caption_) << "\" appeared";
    // Whatever did appear is closed, so the test thread goes on.
    EnumThreadWindows(
        testThread, [](HWND window, LPARAM) { return PostMessageW(window, WM_CLOSE, 0, 0); }, 0);
    return;
  }
  answer_(dialog);
  // A hidden dialog counts as closed too, since its window may outlive the modal loop.
  if (!Eventually([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); })) {
    ADD_FAILURE() << "the dialog captioned \"" << Narrow(caption_) << "\" stayed open after its answer";
    // Posted, so that the worker does not block on a dialog that no longer responds.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  }
}

}  // namespace sw2::test
