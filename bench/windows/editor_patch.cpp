// The Win32 window's patch of slot 1, for the growth table under Wine: starts the editor's main
// window on the installation folder given (a config.ini pointing at a game), waits until slot 1
// is loaded with both preview pictures shown, puts a new amount of money into the money box
// and presses the patch button. Prints the seconds from the press to the moment the button's
// work is done (the status says so and the savegame was replaced) on standard output, then
// ends the process.
//
// The savegame must then hold the new money in slot 1, every other byte of the record as it
// was, and keep its size; anything else (an error box among them) ends the run with a message
// and exit status 1, so that a patch that wrote nothing is never timed as one.
//
//   editor_patch <folder holding config.ini>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/command_table.h"
#include "editor/editor_dialogs.h"
#include "../patched_slot.h"
#include "savegame/slot.h"
#include "wall_clock.h"
#include "window_win32/control_ids.h"
#include "window_win32/main_window.h"

namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "editor_patch: %s\n", why.c_str());
  std::fflush(stderr);
  ::ExitProcess(1);
}

std::string Narrow(const std::u16string& text) {
  std::string narrow;
  for (const char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

// Dialogs that show nothing and answer as the default button would; an error box ends the run
// (the benchmark's setting is wrong, or the patch failed).
class SilentDialogs : public sw2::EditorDialogs {
 public:
  void ShowError(const std::u16string&, const std::u16string& message) override { Fail("error: " + Narrow(message)); }
  void ShowMessage(const std::u16string&, const std::u16string&) override {}
  void ShowInformation(const std::u16string&, const std::u16string&) override {}
  bool Ask(const std::u16string&, const std::u16string&, sw2::DefaultAnswer) override { return false; }
  sw2::UnpatchedAnswer AskPatchDiscardCancel(const std::u16string&, const std::u16string&) override {
    return sw2::UnpatchedAnswer::kDiscard;
  }
  std::optional<std::u16string> InputBox(const std::u16string&, const std::u16string&,
                                         const std::u16string&) override {
    return std::nullopt;
  }
  std::optional<std::string> OpenFile(const sw2::FileDialogSettings&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const sw2::FileDialogSettings&) override { return std::nullopt; }
  std::optional<int> ChooseGame(const std::u16string&, const std::u16string&,
                                const std::vector<sw2::GameChoice>&) override {
    return std::nullopt;
  }
  bool ShowRaceProgress(sw2::RaceProgressForm&) override { return false; }
  bool ShowRestore(sw2::RestoreForm&) override { return false; }
  void ShowExitSplash() override {}
};

std::wstring TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (__argc < 2) return 2;
  std::wstring folder = __wargv[1];
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  sw2::win32::WindowServices services;
  services.makeDialogs = [](HWND) { return std::make_unique<SilentDialogs>(); };
  services.editor.executableFolder = std::string(folder.begin(), folder.end());  // ASCII: the benchmark's own folder
  sw2::win32::MainWindow window(std::move(services));
  window.Show();
  int exitCode = 0;
  // A savegame of the most slots the editor reads loads in seconds even on a busy machine.
  const double started = Now();
  while (window.Editor().CurrentSlot() != 1 || !window.CarPicture().HasPicture() || !window.RacePicture().HasPicture()) {
    if (Now() - started > 60) Fail("slot 1 was not shown within 60 s");
    if (!window.RunOneTurn(10, exitCode)) Fail("the window closed before slot 1 was shown");
  }

  const std::filesystem::path savegame(window.StatusBar().PanelText(1));
  const sw2::Slot before = sw2::bench::FirstRecordOf(savegame, Fail);
  const std::uintmax_t sizeBefore = sw2::bench::SizeOf(savegame, Fail);
  const HWND moneyBox = ::GetDlgItem(window.Handle(), sw2::win32::kMoneyBoxId);
  if (TextOf(moneyBox) != std::to_wstring(before.Money()))
    Fail("slot 1 shows another money than the file's " + std::to_string(before.Money()));
  const std::int32_t money =
      before.Money() < std::numeric_limits<std::int32_t>::max() ? before.Money() + 1 : before.Money() - 1;
  ::SetWindowTextW(moneyBox, std::to_wstring(money).c_str());

  const HWND patchButton = ::GetDlgItem(window.Handle(), sw2::win32::ButtonId(sw2::Button::kPatch));
  const double pressed = Now();
  ::SendMessageW(patchButton, BM_CLICK, 0, 0);
  const double done = Now();

  if (window.StatusBar().PanelText(0) != L"Slot 1 patched") Fail("the status after the patch is not \"Slot 1 patched\"");
  sw2::bench::CheckPatched(savegame, before, sizeBefore, money, Fail);

  std::printf("%.6f\n", done - pressed);
  std::fflush(stdout);
  ::ExitProcess(0);
}
