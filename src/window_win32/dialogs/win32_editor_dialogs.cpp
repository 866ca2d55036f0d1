#include "window_win32/dialogs/win32_editor_dialogs.h"

namespace sw2 {

namespace {

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

}  // namespace

Win32EditorDialogs::Win32EditorDialogs(HWND owner) : owner_(owner) {}

void Win32EditorDialogs::ShowError(const std::u16string& title, const std::u16string& message) {
  MessageBoxW(owner_, Wide(message), Wide(title), MB_OK | MB_ICONSTOP);
}

void Win32EditorDialogs::ShowMessage(const std::u16string& title, const std::u16string& message) {
  MessageBoxW(owner_, Wide(message), Wide(title), MB_OK);
}

void Win32EditorDialogs::ShowInformation(const std::u16string& title, const std::u16string& message) {
  MessageBoxW(owner_, Wide(message), Wide(title), MB_OK | MB_ICONINFORMATION);
}

bool Win32EditorDialogs::Ask(const std::u16string& title, const std::u16string& question) {
  return MessageBoxW(owner_, Wide(question), Wide(title), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// Not built yet: the dialogs below answer as if cancelled until they are.
UnpatchedAnswer Win32EditorDialogs::AskPatchDiscardCancel(const std::u16string&, const std::u16string&) {
  return UnpatchedAnswer::kCancel;
}
std::optional<std::u16string> Win32EditorDialogs::InputBox(const std::u16string&, const std::u16string&,
                                                           const std::u16string&) {
  return std::nullopt;
}
std::optional<std::string> Win32EditorDialogs::OpenFile(const FileDialogSettings&) { return std::nullopt; }
std::optional<std::string> Win32EditorDialogs::SaveFile(const FileDialogSettings&) { return std::nullopt; }
std::optional<int> Win32EditorDialogs::ChooseGame(const std::u16string&, const std::u16string&,
                                                  const std::vector<GameChoice>&) {
  return std::nullopt;
}
bool Win32EditorDialogs::ShowRaceProgress(RaceProgressForm&) { return false; }
bool Win32EditorDialogs::ShowRestore(RestoreForm&) { return false; }
void Win32EditorDialogs::ShowExitSplash() {}

}  // namespace sw2
