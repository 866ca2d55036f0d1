/*
 * Passes the editor's dialog requests on to the Dialogs object and brings the answers back. Texts
 * change between std::u16string and QString, while paths go through PathText and PathBytes, so
 * bytes that are not UTF-8 survive the round trip. The race progress, restore and exit splash
 * dialogs are built here as locals and run through ShowModal.
 */
#include "window/qt_editor_dialogs.h"

#include "window/dialogs.h"
#include "window/form_exit_splash.h"
#include "window/native_path.h"
#include "window/race_progress_dialog.h"
#include "window/restore_dialog.h"

namespace sw2 {
namespace {

QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

// Only the initial folder is a path in bytes; the other three are texts. A stray byte E9 in the
// folder travels as U+DCE9, and Path turns it back into E9 in the answer.
QtFileDialogSettings ForQt(const FileDialogSettings& settings) {
  return {Text(settings.title), Text(settings.filter), PathText(settings.initialFolder), Text(settings.fileName)};
}

// Keeps no answer apart from an empty one: no value stays no value, while an empty QString gives
// an empty string.
std::optional<std::string> Path(const std::optional<QString>& chosen) {
  if (!chosen) return std::nullopt;
  return PathBytes(*chosen);
}

}  // namespace

void QtEditorDialogs::ShowError(const std::u16string& title, const std::u16string& message) {
  dialogs_.ShowError(Text(title), Text(message));
}

void QtEditorDialogs::ShowMessage(const std::u16string& title, const std::u16string& message) {
  dialogs_.ShowMessage(Text(title), Text(message));
}

void QtEditorDialogs::ShowInformation(const std::u16string& title, const std::u16string& message) {
  dialogs_.ShowInformation(Text(title), Text(message));
}

bool QtEditorDialogs::Ask(const std::u16string& title, const std::u16string& question,
                          DefaultAnswer defaultAnswer) {
  return dialogs_.Ask(Text(title), Text(question), defaultAnswer);
}

UnpatchedAnswer QtEditorDialogs::AskPatchDiscardCancel(const std::u16string& title, const std::u16string& question) {
  return dialogs_.AskPatchDiscardCancel(Text(title), Text(question));
}

std::optional<std::u16string> QtEditorDialogs::InputBox(const std::u16string& caption, const std::u16string& prompt,
                                                        const std::u16string& initial) {
  const std::optional<QString> answer = dialogs_.InputBox(Text(caption), Text(prompt), Text(initial));
  if (!answer) return std::nullopt;
  return answer->toStdU16String();
}

std::optional<std::string> QtEditorDialogs::OpenFile(const FileDialogSettings& settings) {
  return Path(dialogs_.OpenFile(ForQt(settings)));
}

std::optional<std::string> QtEditorDialogs::SaveFile(const FileDialogSettings& settings) {
  return Path(dialogs_.SaveFile(ForQt(settings)));
}

std::optional<int> QtEditorDialogs::ChooseGame(const std::u16string& title, const std::u16string& prompt,
                                               const std::vector<GameChoice>& choices) {
  std::vector<QtGameChoice> offered;
  // The order is kept, so an index in the answer counts in `choices` as well: 1 means choices[1].
  for (const GameChoice& choice : choices) offered.push_back({Text(choice.folder), Text(choice.source)});
  return dialogs_.ChooseGame(Text(title), Text(prompt), offered);
}

bool QtEditorDialogs::ShowRaceProgress(RaceProgressForm& form) {
  // The dialog writes ticks into `form` while it is open, and Cancel does not take them back; the
  // returned value tells the caller whether they were accepted.
  RaceProgressDialog dialog(form, owner_);
  dialogs_.ShowModal(dialog);
  return dialog.result() == QDialog::Accepted;
}

bool QtEditorDialogs::ShowRestore(RestoreForm& form) {
  // If the owner has been destroyed, owner_ is null and the dialog simply has no parent.
  RestoreDialog dialog(form, owner_);
  dialogs_.ShowModal(dialog);
  return dialog.result() == QDialog::Accepted;
}

void QtEditorDialogs::ShowExitSplash() {
  TFormExitSplash splash;
  dialogs_.ShowModal(splash);
}

}  // namespace sw2
