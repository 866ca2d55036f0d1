// The dialogs on a screen of 144 dpi: Wine takes the screen's DPI from the prefix's registry
// when a program starts, so the checks run in a second process of this program started while
// the prefix says 144. Laid out at 96 dpi the race progress dialog is too wide for such a
// screen; at 144 it must still fit.
#include <windows.h>

#include <gtest/gtest.h>

#include "dialog_robot.h"
#include "editor/main_window_layout.h"
#include "editor/race_progress_form.h"
#include "support/windows_process.h"
#include "window_win32/dialogs/input_box.h"
#include "window_win32/dialogs/modal_dialog.h"
#include "window_win32/dialogs/race_progress_dialog.h"
#include "window_win32/dialogs/win32_editor_dialogs.h"

namespace sw2::test {
namespace {

constexpr DWORD kDpi = 144;

int At144(int pixels) { return MulDiv(pixels, kDpi, 96); }

// Run only by DialogsAt144Dpi, in the process it starts.
TEST(DISABLED_Win32DialogsOnA144DpiScreen, AreScaledAndFitTheScreen) {
  ASSERT_EQ(GetDpiForSystem(), kDpi) << "Wine did not start this process at 144 dpi";
  Win32EditorDialogs dialogs(nullptr);

  Answered(L"Enter new name for player (11ch max)", [&](HWND box) {
    EXPECT_EQ(GetDpiForWindow(box), kDpi);
    ExpectMessageFontAndOnScreen(box, GetDlgItem(box, win32::kInputEdit));
    RECT button{};
    GetWindowRect(GetDlgItem(box, IDOK), &button);
    EXPECT_EQ(button.bottom - button.top, At144(win32::kButtonHeight));
    EXPECT_EQ(button.right - button.left, At144(win32::kButtonWidth));
    Click(GetDlgItem(box, IDCANCEL));
  }, [&] { return dialogs.InputBox(u"Enter new name for player (11ch max)", u"Player Name:", u""); });

  Slot slot;
  RaceProgressForm form(slot, 1, {}, 0);
  Answered(L"Race progress", [&](HWND box) {
    ExpectMessageFontAndOnScreen(box, GetDlgItem(box, win32::kRaceTick));
    // Fewer groups across than at 96 dpi: group 5 starts a row below group 1.
    RECT first{}, fifth{};
    GetWindowRect(GetDlgItem(box, win32::kRaceGroupBox), &first);
    GetWindowRect(GetDlgItem(box, win32::kRaceGroupBox + 4), &fifth);
    EXPECT_GT(fifth.top, first.top);
    Click(GetDlgItem(box, IDCANCEL));
  }, [&] { return dialogs.ShowRaceProgress(form); });

  Answered(L"", [&](HWND splash) {
    RECT client{};
    GetClientRect(splash, &client);
    EXPECT_EQ(client.right, At144(layout::kSplashWidth));
    EXPECT_EQ(client.bottom, At144(layout::kSplashHeight));
    SendMessageW(splash, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  }, [&] {
    dialogs.ShowExitSplash();
    return 0;
  });
}

// The prefix says 144 dpi only while the second process runs: the leg runs this test alone.
TEST(Win32DialogsAtDpi, AreScaledAndFitTheScreenAt144Dpi) {
  HKEY desktop = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                            &desktop, nullptr),
            ERROR_SUCCESS);
  DWORD before = 0;
  DWORD size = sizeof before;
  const bool had =
      RegQueryValueExW(desktop, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&before), &size) == ERROR_SUCCESS;
  ASSERT_EQ(RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kDpi), sizeof kDpi),
            ERROR_SUCCESS);
  const ProcessResult run = RunProcess({ProgramFolder() + "window_win32_dialogs_tests.exe",
                                        "--gtest_also_run_disabled_tests",
                                        "--gtest_filter=DISABLED_Win32DialogsOnA144DpiScreen.*"});
  if (had)
    RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&before), sizeof before);
  else
    RegDeleteValueW(desktop, L"LogPixels");
  RegCloseKey(desktop);
  EXPECT_EQ(run.exitCode, 0u) << run.out << run.err;
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace sw2::test
