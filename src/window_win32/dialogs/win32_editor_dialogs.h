#pragma once
// Every modal interaction of the editor as Win32 dialogs: message boxes, the Patch/Discard/Cancel
// question, the input box, the file dialogs, the game chooser, race progress, restore and the
// exit splash. Each dialog is owned by the window given at construction (none when null), sized
// for the DPI of the monitor it opens on, kept inside that monitor's work area and drawn in the
// system's message font. Windows builds only.
//
// The task dialog and the themed controls are those of the common controls version 6: a program
// linking this library carries the manifest that asks for them (sw2_add_windows_app_resources),
// without which Windows refuses to start it.
#include <windows.h>

#include "editor/editor_dialogs.h"

namespace sw2 {

class Win32EditorDialogs final : public EditorDialogs {
 public:
  explicit Win32EditorDialogs(HWND owner);

  void ShowError(const std::u16string& title, const std::u16string& message) override;
  void ShowMessage(const std::u16string& title, const std::u16string& message) override;
  void ShowInformation(const std::u16string& title, const std::u16string& message) override;
  bool Ask(const std::u16string& title, const std::u16string& question, DefaultAnswer defaultAnswer) override;
  UnpatchedAnswer AskPatchDiscardCancel(const std::u16string& title, const std::u16string& question) override;
  std::optional<std::u16string> InputBox(const std::u16string& caption, const std::u16string& prompt,
                                         const std::u16string& initial) override;
  std::optional<std::string> OpenFile(const FileDialogSettings& settings) override;
  std::optional<std::string> SaveFile(const FileDialogSettings& settings) override;
  std::optional<int> ChooseGame(const std::u16string& title, const std::u16string& prompt,
                                const std::vector<GameChoice>& choices) override;
  bool ShowRaceProgress(RaceProgressForm& form) override;
  bool ShowRestore(RestoreForm& form) override;
  void ShowExitSplash() override;

 private:
  HWND owner_;
};

}  // namespace sw2
