#pragma once
// The editor's dialogs (editor/editor_dialogs.h) as the Qt window shows them: Qt's message boxes,
// input box and widget file dialogs, the game chooser, and the race progress, restore and exit
// splash dialogs built over the editor's forms. Each fits the screen it opens on.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "editor/editor_dialogs.h"

namespace sw2 {

class QtEditorDialogs : public EditorDialogs {
 public:
  // `owner` parents the race progress and restore dialogs; the message boxes and file dialogs
  // belong to the window active when they open.
  explicit QtEditorDialogs(QWidget* owner = nullptr) : owner_(owner) {}

  void ShowError(const std::u16string& title, const std::u16string& message) override;
  void ShowMessage(const std::u16string& title, const std::u16string& message) override;
  void ShowInformation(const std::u16string& title, const std::u16string& message) override;
  bool Ask(const std::u16string& title, const std::u16string& question, DefaultAnswer defaultAnswer) override;
  UnpatchedAnswer AskPatchDiscardCancel(const std::u16string& title, const std::u16string& question) override;
  std::optional<std::u16string> InputBox(const std::u16string& caption, const std::u16string& prompt,
                                         const std::u16string& initial) override;
  // A name typed with a wildcard (* or ?) in the widget dialog's name field filters the files
  // shown ("saves/*.bak" goes to that folder first) and keeps the dialog open.
  std::optional<std::string> OpenFile(const FileDialogSettings& settings) override;
  std::optional<std::string> SaveFile(const FileDialogSettings& settings) override;
  std::optional<int> ChooseGame(const std::u16string& title, const std::u16string& prompt,
                                const std::vector<GameChoice>& choices) override;
  bool ShowRaceProgress(RaceProgressForm& form) override;
  bool ShowRestore(RestoreForm& form) override;
  void ShowExitSplash() override;

 private:
  QPointer<QWidget> owner_;
};

// "Description|pattern" as Qt writes a filter: "Description (pattern)", the pattern added
// only when the description does not already show it.
QString ToQtFilter(const QString& filter);

}  // namespace sw2
