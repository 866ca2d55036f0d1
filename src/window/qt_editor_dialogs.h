#pragma once
// The editor's dialogs (editor/editor_dialogs.h) as the Qt window shows them: texts and paths
// turned into Qt's, every dialog shown through the window's Dialogs seam, and the race
// progress, restore and exit splash dialogs built over the editor's forms.
#include <QPointer>
#include <QWidget>

#include "editor/editor_dialogs.h"

namespace sw2 {

class Dialogs;

class QtEditorDialogs : public EditorDialogs {
 public:
  // `dialogs` must outlive this; `owner` parents the race progress and restore dialogs.
  QtEditorDialogs(Dialogs& dialogs, QWidget* owner) : dialogs_(dialogs), owner_(owner) {}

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
  Dialogs& dialogs_;
  QPointer<QWidget> owner_;
};

}  // namespace sw2
