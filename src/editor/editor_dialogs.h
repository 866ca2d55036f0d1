#pragma once
// Every modal interaction of the editor: the interface a window implements with its own
// dialogs, and tests with scripted answers. Every dialog fits the screen it opens on (a scaled
// or small screen included): what does not fit scrolls inside it. Texts are UTF-16, paths UTF-8 (the system's bytes
// on Linux).
#include <optional>
#include <string>
#include <vector>

namespace sw2 {

class RaceProgressForm;
class RestoreForm;

// A file dialog's settings. `filter` is one "Description|pattern" entry.
struct FileDialogSettings {
  std::u16string title;
  std::u16string filter;
  std::string initialFolder;  // without a trailing delimiter
  std::u16string fileName;    // the name proposed, or a pattern ("*.sw2")
};

// The button of a Yes/No question that Enter presses (and that has the focus when it opens).
enum class DefaultAnswer { kNo, kYes };

// The answers to the question about edits that were not patched.
enum class UnpatchedAnswer { kPatch, kDiscard, kCancel };

// One game install offered by the game chooser, for people to read.
struct GameChoice {
  std::u16string folder;
  std::u16string source;  // where it comes from: "Steam", "Wine prefix ~/.wine", ...
};

// The game chooser's answer for its "Other..." button.
inline constexpr int kChooseOther = -1;

class EditorDialogs {
 public:
  virtual ~EditorDialogs() = default;
  // The error box: stop icon, one OK button.
  virtual void ShowError(const std::u16string& title, const std::u16string& message) = 0;
  // A plain message box with one OK button (refusals of user input).
  virtual void ShowMessage(const std::u16string& title, const std::u16string& message) = 0;
  // An information box with one OK button.
  virtual void ShowInformation(const std::u16string& title, const std::u16string& message) = 0;
  // A question with the buttons Yes and No, `defaultAnswer` the default button; true for Yes.
  // Lines of `question` end in CR LF.
  virtual bool Ask(const std::u16string& title, const std::u16string& question, DefaultAnswer defaultAnswer) = 0;
  // A question with the buttons "Patch" (the default), "Discard" and "Cancel"; closing the box
  // answers Cancel.
  virtual UnpatchedAnswer AskPatchDiscardCancel(const std::u16string& title, const std::u16string& question) = 0;
  // An input box whose answer field opens with `initial` in it, wholly selected (typing replaces
  // it), and which is wide enough to show all of `caption`; no value when the user cancels.
  virtual std::optional<std::u16string> InputBox(const std::u16string& caption, const std::u16string& prompt,
                                                 const std::u16string& initial) = 0;
  // The file-open dialog for an existing file; the chosen path, or no value on cancel. A name
  // typed with a wildcard (* or ?) is a filter for the files shown, never an answer.
  virtual std::optional<std::string> OpenFile(const FileDialogSettings& settings) = 0;
  // The file-save dialog; it neither asks before replacing nor demands that the file exist.
  virtual std::optional<std::string> SaveFile(const FileDialogSettings& settings) = 0;
  // The game chooser: `prompt` over a list of `choices` (the first selected), with the buttons
  // OK, "Other..." and Cancel. The index of the install picked, kChooseOther for "Other...", or
  // no value on cancel.
  virtual std::optional<int> ChooseGame(const std::u16string& title, const std::u16string& prompt,
                                        const std::vector<GameChoice>& choices) = 0;
  // The race progress dialog over `form`, which the user's ticks and shortcuts change; true
  // when it was closed with OK.
  virtual bool ShowRaceProgress(RaceProgressForm& form) = 0;
  // The restore dialog over `form`, whose selected row the user picks; true when it was
  // closed with Restore.
  virtual bool ShowRestore(RestoreForm& form) = 0;
  // The exit splash, modally, until it closes itself or is clicked.
  virtual void ShowExitSplash() = 0;
};

}  // namespace sw2
