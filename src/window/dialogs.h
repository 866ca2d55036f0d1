#pragma once
// The Qt window's dialogs, one call each: QtDialogs shows the real Qt dialogs, and the window
// tests install a scripted one that records what was shown and answers as told.
// QtEditorDialogs (qt_editor_dialogs.h) puts the editor's dialog interface on top of it.
#include <QString>
#include <optional>
#include <vector>

#include "editor/editor_dialogs.h"

class QDialog;

namespace sw2 {

// A file dialog's settings, as Qt texts. `filter` is one "Description|pattern" entry.
struct QtFileDialogSettings {
  QString title;
  QString filter;
  QString initialFolder;
  QString fileName;
};

// One game install offered by the game chooser, for people to read.
struct QtGameChoice {
  QString folder;
  QString source;  // where it comes from: "Steam", "Wine prefix ~/.wine", ...
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The error box: stop icon, one OK button.
  virtual void ShowError(const QString& title, const QString& message) = 0;
  // A plain message box with one OK button (refusals of user input).
  virtual void ShowMessage(const QString& title, const QString& message) = 0;
  // An information box with one OK button.
  virtual void ShowInformation(const QString& title, const QString& message) = 0;
  // A question with the buttons Yes and No, `defaultAnswer` the default button; true for Yes.
  virtual bool Ask(const QString& title, const QString& question, DefaultAnswer defaultAnswer) = 0;
  // A question with the buttons "Patch", "Discard" and "Cancel"; closing the box answers Cancel.
  virtual UnpatchedAnswer AskPatchDiscardCancel(const QString& title, const QString& question) = 0;
  // An input box opening with `initial` wholly selected, wide enough for its caption; no value
  // when the user cancels.
  virtual std::optional<QString> InputBox(const QString& caption, const QString& prompt,
                                          const QString& initial) = 0;
  // The file dialogs answer with a path whose bytes PathBytes (native_path.h) gives back, or
  // no value on cancel. A name typed with a wildcard (* or ?) is a filter for the files shown,
  // never an answer.
  // The file-open dialog for an existing file.
  virtual std::optional<QString> OpenFile(const QtFileDialogSettings& settings) = 0;
  // The file-save dialog; it neither asks before replacing nor demands that the file exist.
  virtual std::optional<QString> SaveFile(const QtFileDialogSettings& settings) = 0;
  // Shows `dialog` modally and returns when it has closed.
  virtual void ShowModal(QDialog& dialog) = 0;
  // The game chooser: `prompt` over a list of `choices`, with the buttons OK, "Other..." and
  // Cancel. The index of the install picked, kChooseOther for "Other...", or no value on
  // cancel.
  virtual std::optional<int> ChooseGame(const QString& title, const QString& prompt,
                                        const std::vector<QtGameChoice>& choices) = 0;
};

// The dialogs of the running program.
class QtDialogs : public Dialogs {
 public:
  void ShowError(const QString& title, const QString& message) override;
  void ShowMessage(const QString& title, const QString& message) override;
  void ShowInformation(const QString& title, const QString& message) override;
  bool Ask(const QString& title, const QString& question, DefaultAnswer defaultAnswer) override;
  UnpatchedAnswer AskPatchDiscardCancel(const QString& title, const QString& question) override;
  std::optional<QString> InputBox(const QString& caption, const QString& prompt,
                                  const QString& initial) override;
  std::optional<QString> OpenFile(const QtFileDialogSettings& settings) override;
  std::optional<QString> SaveFile(const QtFileDialogSettings& settings) override;
  void ShowModal(QDialog& dialog) override;
  std::optional<int> ChooseGame(const QString& title, const QString& prompt,
                                const std::vector<QtGameChoice>& choices) override;
};

// "Description|pattern" as Qt writes a filter: "Description (pattern)", the pattern added
// only when the description does not already show it.
QString ToQtFilter(const QString& filter);

}  // namespace sw2
