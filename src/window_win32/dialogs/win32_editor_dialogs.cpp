/*
 * Forwards each editor interaction to the win32 function that runs the matching dialog, adding the
 * owner window. The only state is that window's handle, so the calls do not depend on one another
 * or on any order. Results go back as the functions give them, and the two forms are passed by
 * reference for their dialogs to work on directly.
 */
#include "window_win32/dialogs/win32_editor_dialogs.h"

#include "window_win32/dialogs/exit_splash.h"
#include "window_win32/dialogs/file_dialogs.h"
#include "window_win32/dialogs/game_chooser.h"
#include "window_win32/dialogs/input_box.h"
#include "window_win32/dialogs/message_boxes.h"
#include "window_win32/dialogs/race_progress_dialog.h"
#include "window_win32/dialogs/restore_dialog.h"

namespace sw2 {

// The handle is kept but not owned: nothing here destroys the window, so it has to stay valid for
// as long as dialogs are shown.
Win32EditorDialogs::Win32EditorDialogs(HWND owner) : owner_(owner) {}

void Win32EditorDialogs::ShowError(const std::u16string& title, const std::u16string& message) {
  win32::ShowMessageBox(owner_, win32::MessageKind::kError, title, message);
}

void Win32EditorDialogs::ShowMessage(const std::u16string& title, const std::u16string& message) {
  win32::ShowMessageBox(owner_, win32::MessageKind::kPlain, title, message);
}

void Win32EditorDialogs::ShowInformation(const std::u16string& title, const std::u16string& message) {
  win32::ShowMessageBox(owner_, win32::MessageKind::kInformation, title, message);
}

bool Win32EditorDialogs::Ask(const std::u16string& title, const std::u16string& question,
                             DefaultAnswer defaultAnswer) {
  // The answer enum becomes a flag: kYes passes true, any other value false.
  return win32::AskYesNo(owner_, title, question, defaultAnswer == DefaultAnswer::kYes);
}

UnpatchedAnswer Win32EditorDialogs::AskPatchDiscardCancel(const std::u16string& title,
                                                          const std::u16string& question) {
  return win32::AskPatchDiscardCancel(owner_, title, question);
}

std::optional<std::u16string> Win32EditorDialogs::InputBox(const std::u16string& caption,
                                                           const std::u16string& prompt,
                                                           const std::u16string& initial) {
  // The optional is passed on untouched, so no value and an empty string stay distinct for the
  // caller.
  return win32::RunInputBox(owner_, caption, prompt, initial);
}

std::optional<std::string> Win32EditorDialogs::OpenFile(const FileDialogSettings& settings) {
  return win32::RunOpenFileDialog(owner_, settings);
}

std::optional<std::string> Win32EditorDialogs::SaveFile(const FileDialogSettings& settings) {
  return win32::RunSaveFileDialog(owner_, settings);
}

std::optional<int> Win32EditorDialogs::ChooseGame(const std::u16string& title, const std::u16string& prompt,
                                                  const std::vector<GameChoice>& choices) {
  return win32::RunGameChooser(owner_, title, prompt, choices);
}

// The form is changed while the dialog is open, so a false result does not mean that it is
// unchanged.
bool Win32EditorDialogs::ShowRaceProgress(RaceProgressForm& form) { return win32::RunRaceProgressDialog(owner_, form); }

bool Win32EditorDialogs::ShowRestore(RestoreForm& form) { return win32::RunRestoreDialog(owner_, form); }

void Win32EditorDialogs::ShowExitSplash() { win32::RunExitSplash(owner_); }

}  // namespace sw2
