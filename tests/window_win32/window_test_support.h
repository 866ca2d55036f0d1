#pragma once
// Support for the Win32 window's tests: a portable installation of the editor on the demo
// savegame, dialogs that record what was asked and answer "cancel" (the real ones are tested
// with the dialogs), and a message pump that runs until the window has done something.
#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_dialogs.h"
#include "savegame/demo_savegame.h"
#include "support/test_files.h"
#include "support/windows_process.h"
#include "window_win32/main_window.h"

namespace sw2::test {

// An editor beside its own config.ini (so it stays portable) and a game folder holding
// CARMA2.EXE and the demo savegame.
struct WindowInstallation {
  WindowInstallation() {
    CreateFolders(exeFolder());
    CreateFolders(gameFolder() + "DATA");
    WriteFile(gameFolder() + "CARMA2.EXE", {});
    WriteFile(savegame(), MakeDemoSavegame());
  }
  std::string exeFolder() const { return root / "editor\\"; }
  std::string gameFolder() const { return root / "Carma2\\"; }
  std::string savegame() const { return gameFolder() + "DATA\\savedgames.ars"; }
  void PointConfigAtGame() const { WriteConfig("[General]\r\nPath=" + gameFolder() + "\r\n"); }
  void WriteConfig(const std::string& text) const {
    WriteFile(exeFolder() + "config.ini", Bytes(text.begin(), text.end()));
  }

  ScratchDir root;
};

// Records every dialog by kind and text; a Yes/No question is answered as the test says,
// unpatched edits are discarded, every other dialog is cancelled.
class RecordingDialogs : public EditorDialogs {
 public:
  struct Shown {
    std::string kind;
    std::u16string text;
  };
  std::vector<Shown>* shown;  // owned by the test, which outlives the window
  const bool* askAnswer;

  RecordingDialogs(std::vector<Shown>& log, const bool& answer) : shown(&log), askAnswer(&answer) {}
  void ShowError(const std::u16string&, const std::u16string& m) override { shown->push_back({"error", m}); }
  void ShowMessage(const std::u16string&, const std::u16string& m) override { shown->push_back({"message", m}); }
  void ShowInformation(const std::u16string&, const std::u16string& m) override { shown->push_back({"information", m}); }
  bool Ask(const std::u16string&, const std::u16string& q, DefaultAnswer) override {
    shown->push_back({"question", q});
    return *askAnswer;
  }
  UnpatchedAnswer AskPatchDiscardCancel(const std::u16string&, const std::u16string& q) override {
    shown->push_back({"unpatched", q});
    return UnpatchedAnswer::kDiscard;
  }
  std::optional<std::u16string> InputBox(const std::u16string&, const std::u16string& p, const std::u16string&) override {
    shown->push_back({"input", p});
    return std::nullopt;
  }
  std::optional<std::string> OpenFile(const FileDialogSettings& s) override {
    shown->push_back({"open", s.title});
    return std::nullopt;
  }
  std::optional<std::string> SaveFile(const FileDialogSettings& s) override {
    shown->push_back({"save", s.title});
    return std::nullopt;
  }
  std::optional<int> ChooseGame(const std::u16string&, const std::u16string& p, const std::vector<GameChoice>&) override {
    shown->push_back({"choose", p});
    return std::nullopt;
  }
  bool ShowRaceProgress(RaceProgressForm&) override {
    shown->push_back({"progress", u""});
    return false;
  }
  bool ShowRestore(RestoreForm&) override {
    shown->push_back({"restore", u""});
    return false;
  }
  void ShowExitSplash() override { shown->push_back({"splash", u""}); }
};

// Dispatches the thread's messages, through the window's keys as the main block does, until
// `done` holds or a generous limit passes (Wine under load is slow); whether `done` held.
inline bool PumpUntil(win32::MainWindow& window, const std::function<bool()>& done,
                      std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    int exitCode = 0;
    window.RunOneTurn(10, exitCode);  // a WM_QUIT a test posted ends nothing here
  }
  return true;
}

}  // namespace sw2::test
