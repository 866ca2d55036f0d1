/*
 * Shows messages and questions with the system's own boxes and turns the button pressed into a
 * plain answer. The simple boxes go through one helper that adds the modality and checks for
 * failure, while the three-way question uses a task dialog, which allows buttons with their own
 * labels. A box that cannot be shown throws an Error, so it is not mistaken for an answer.
 */
#include "window_win32/dialogs/message_boxes.h"

#include <commctrl.h>

#include "platform/errors.h"
#include "platform/windows/wide_text.h"

namespace sw2::win32 {
namespace {

// No copy is made: the pointer is good only while the caller's string lives, and the cast relies
// on wchar_t being 16 bits wide, as on Windows.
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

int Box(HWND owner, const std::u16string& title, const std::u16string& text, UINT style) {
  // Without an owner the box still keeps the thread's other windows waiting.
  if (!owner) style |= MB_TASKMODAL;
  const int answer = MessageBoxW(owner, Wide(text), Wide(title), style);
  if (answer == 0) throw Error("The message box could not be shown: " + windows::SystemMessage(GetLastError()));
  return answer;
}

}  // namespace

void ShowMessageBox(HWND owner, MessageKind kind, const std::u16string& title, const std::u16string& message) {
  // A plain message matches neither test and keeps 0, which means no icon.
  UINT icon = 0;
  if (kind == MessageKind::kError) icon = MB_ICONSTOP;
  if (kind == MessageKind::kInformation) icon = MB_ICONINFORMATION;
  Box(owner, title, message, MB_OK | icon);
}

bool AskYesNo(HWND owner, const std::u16string& title, const std::u16string& question, bool yesIsDefault) {
  const UINT defaultButton = yesIsDefault ? MB_DEFBUTTON1 : MB_DEFBUTTON2;
  // A yes/no box has no Cancel, so Escape and the close button cannot answer it; anything but
  // IDYES is a No.
  return Box(owner, title, question, MB_YESNO | MB_ICONQUESTION | defaultButton) == IDYES;
}

UnpatchedAnswer AskPatchDiscardCancel(HWND owner, const std::u16string& title, const std::u16string& question) {
  const TASKDIALOG_BUTTON buttons[] = {{kPatchButton, L"Patch"}, {kDiscardButton, L"Discard"}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  // Cancel as the common button lets Escape and the close button answer it.
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW | TDF_USE_HICON_MAIN;
  config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
  config.pszWindowTitle = Wide(title);
  // The stock icon is shared by the system and must not be destroyed. TDF_USE_HICON_MAIN makes the
  // task dialog read this handle instead of a resource name.
  config.hMainIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_QUESTION));
  config.pszContent = Wide(question);
  config.cButtons = static_cast<UINT>(std::size(buttons));
  config.pButtons = buttons;
  config.nDefaultButton = kPatchButton;
  int pressed = IDCANCEL;
  // The error comes back as the HRESULT itself, so the message is made from it and not from
  // GetLastError.
  const HRESULT shown = TaskDialogIndirect(&config, &pressed, nullptr, nullptr);
  if (FAILED(shown))
    throw Error("The question could not be shown: " + windows::SystemMessage(static_cast<unsigned long>(shown)));
  if (pressed == kPatchButton) return UnpatchedAnswer::kPatch;
  if (pressed == kDiscardButton) return UnpatchedAnswer::kDiscard;
  // Every other id, IDCANCEL among them, counts as Cancel, the answer that neither patches nor
  // discards.
  return UnpatchedAnswer::kCancel;
}

}  // namespace sw2::win32
