#pragma once
// Support for the window tests: the offscreen platform, a scripted dialog seam, and a
// scratch installation (an executable folder with config.ini, a game folder with a
// savegame) to start a real TFormMain in.
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "savegame/slot_record.h"
#include "support/fake_environment.h"
#include "support/slot_record_fixture.h"
#include "support/test_files.h"
#include "window/completing_combo_box.h"
#include "editor/editor_dialogs.h"
#include "window/form_exit_splash.h"
#include "window/form_main.h"
#include "window/native_path.h"
#include "window/race_progress_dialog.h"
#include "window/restore_dialog.h"
#include "window/slot_list.h"

// Every window test runs on the offscreen platform, set by the test itself.
#define SW2_WINDOW_TEST_MAIN(TestClass)                      \
  int main(int argc, char** argv) {                          \
    qputenv("QT_QPA_PLATFORM", "offscreen");                 \
    QApplication application(argc, argv);                    \
    application.setAttribute(Qt::AA_Use96Dpi, true);         \
    TestClass test;                                          \
    return QTest::qExec(&test, argc, argv);                  \
  }

namespace sw2::test {

// One dialog that was shown: its kind ("error", "message", "information", "question",
// "unpatched", "input", "open", "save", "modal", "choose"), its title and its text (the message,
// the prompt, or the proposed file name), the initial folder and filter of a file dialog, and the
// installs the game chooser offered ("<folder> | <source>").
struct ShownDialog {
  QString kind;
  QString title;
  QString text;
  QString folder;
  QString filter;
  QStringList choices = {};
};

// Records every dialog and answers from queues filled by the test; an empty queue answers
// "cancel". The race progress, restore and exit splash dialogs are the window's own, built over
// the editor's form, recorded as "modal" and handed to `onModal` (which plays the user's part)
// instead of being shown.
class ScriptedDialogs : public EditorDialogs {
 public:
  void ShowError(const std::u16string& title, const std::u16string& message) override { Record("error", title, message); }
  void ShowMessage(const std::u16string& title, const std::u16string& message) override {
    Record("message", title, message);
  }
  void ShowInformation(const std::u16string& title, const std::u16string& message) override {
    Record("information", title, message);
  }
  // An empty answer queue answers with the default button, as Enter does.
  bool Ask(const std::u16string& title, const std::u16string& question, DefaultAnswer defaultAnswer) override {
    Record("question", title, question);
    askDefaults.push_back(defaultAnswer);
    const bool yes = askAnswers.empty() ? defaultAnswer == DefaultAnswer::kYes : askAnswers.front();
    if (!askAnswers.empty()) askAnswers.pop_front();
    return yes;
  }
  UnpatchedAnswer AskPatchDiscardCancel(const std::u16string& title, const std::u16string& question) override {
    Record("unpatched", title, question);
    if (changesAnswers.empty()) return UnpatchedAnswer::kCancel;
    const UnpatchedAnswer answer = changesAnswers.front();
    changesAnswers.pop_front();
    return answer;
  }
  std::optional<std::u16string> InputBox(const std::u16string& caption, const std::u16string& prompt,
                                         const std::u16string& initial) override {
    Record("input", caption, prompt);
    inputInitials.append(QString::fromStdU16String(initial));
    const std::optional<QString> answer = Next(inputAnswers);
    if (!answer) return std::nullopt;
    return answer->toStdU16String();
  }
  std::optional<std::string> OpenFile(const FileDialogSettings& s) override { return File("open", s); }
  std::optional<std::string> SaveFile(const FileDialogSettings& s) override { return File("save", s); }
  std::optional<int> ChooseGame(const std::u16string& title, const std::u16string& prompt,
                                const std::vector<GameChoice>& choices) override {
    QStringList offered;
    for (const GameChoice& choice : choices) offered.append(QString::fromStdU16String(choice.folder + u" | " + choice.source));
    shown.push_back({"choose", QString::fromStdU16String(title), QString::fromStdU16String(prompt), {}, {}, offered});
    std::optional<int> answer;
    if (!gameAnswers.empty()) {
      answer = gameAnswers.front();
      gameAnswers.pop_front();
    }
    return answer;
  }
  bool ShowRaceProgress(RaceProgressForm& form) override {
    RaceProgressDialog dialog(form, nullptr);
    return Modal(dialog);
  }
  bool ShowRestore(RestoreForm& form) override {
    RestoreDialog dialog(form, nullptr);
    return Modal(dialog);
  }
  void ShowExitSplash() override {
    TFormExitSplash splash;
    Modal(splash);
  }

  // The texts of the dialogs of one kind, in the order shown.
  QStringList Texts(const QString& kind) const {
    QStringList texts;
    for (const auto& d : shown)
      if (d.kind == kind) texts.append(d.text);
    return texts;
  }
  QStringList Errors() const { return Texts("error"); }

  std::vector<ShownDialog> shown;
  std::deque<std::optional<QString>> inputAnswers;
  QStringList inputInitials;  // the text each input box opened with
  std::deque<std::optional<QString>> fileAnswers;
  std::deque<bool> askAnswers;  // an empty queue answers the question's default
  std::vector<DefaultAnswer> askDefaults;  // the default button of each question asked
  std::deque<UnpatchedAnswer> changesAnswers;  // an empty queue answers Cancel
  std::deque<std::optional<int>> gameAnswers;  // an index, kChooseOther, or no value for cancel
  std::function<void(QDialog&)> onModal;

 private:
  void Record(const char* kind, const std::u16string& title, const std::u16string& text) {
    shown.push_back({kind, QString::fromStdU16String(title), QString::fromStdU16String(text), {}, {}});
  }
  std::optional<std::string> File(const char* kind, const FileDialogSettings& s) {
    shown.push_back({kind, QString::fromStdU16String(s.title), QString::fromStdU16String(s.fileName),
                     PathText(s.initialFolder), QString::fromStdU16String(s.filter)});
    const std::optional<QString> answer = Next(fileAnswers);
    if (!answer) return std::nullopt;
    return PathBytes(*answer);
  }
  bool Modal(QDialog& dialog) {
    shown.push_back({"modal", dialog.objectName(), {}, {}, {}});
    if (onModal) onModal(dialog);
    return dialog.result() == QDialog::Accepted;
  }
  static std::optional<QString> Next(std::deque<std::optional<QString>>& queue) {
    std::optional<QString> answer;
    if (!queue.empty()) {
      answer.swap(queue.front());
      queue.pop_front();
    }
    return answer;
  }
};

// A scratch installation: `exe` is the folder of a pretend executable (config.ini, the run folder
// and exchange/ go there), `game` a game folder with carma2.exe and data/.
class Installation {
 public:
  Installation() {
    ::mkdir((root / "exe").c_str(), 0777);
    ::mkdir((root / "game").c_str(), 0777);
    ::mkdir((root / "game/data").c_str(), 0777);
    WriteFile(root / "game/carma2.exe", {});
  }
  std::string exeFolder() const { return root / "exe/"; }
  std::string gameFolder() const { return root / "game/"; }
  std::string savegame() const { return root / "game/data/savedgames.ars"; }
  void WriteConfig(const std::string& text) const {
    const std::string content = text;
    WriteFile(exeFolder() + "config.ini", Bytes(content.begin(), content.end()));
  }
  void PointConfigAtGame() const { WriteConfig("[General]\r\nPath=" + gameFolder() + "\r\n"); }

  ScratchDir root;
};

// A fixed clock for time-stamped names.
inline LocalDateTime FixedTime() { return {2020, 1, 2, 3, 4, 5}; }

// A launcher that starts nothing and says it started.
inline int PretendStarted(const ProgramStart&) { return 42; }

// The services for a window on `installation`. Its environment has no HOME: the editor stays
// portable (its files beside the pretend executable) and finds no installed game, whatever
// the machine running the test has; a test that wants either gives an environment of its own.
inline FormServices ServicesFor(const Installation& installation, ScriptedDialogs& dialogs) {
  FormServices services;
  services.dialogs = &dialogs;
  services.editor.startProgram = PretendStarted;
  services.editor.clock = FixedTime;
  services.editor.executableFolder = installation.exeFolder();
  services.editor.environment = FakeEnvironment({});
  // Fake homes are small; the search's time limit is for real disks, not for a busy test machine.
  services.editor.gameSearch.maxTime = std::chrono::minutes(1);
  return services;
}

// Waits for the start-up tick of `window`.
inline void WaitForStartUp(const TFormMain& window) {
  if (!QTest::qWaitFor([&] { return !window.StartTimer->isActive(); }, 5000))
    qFatal("the window's start-up tick never ran");
}

// Starts a window with `services` and runs its start-up tick; returns it ready to use.
inline std::unique_ptr<TFormMain> StartWindow(FormServices services) {
  auto window = std::make_unique<TFormMain>(std::move(services));
  WaitForStartUp(*window);
  return window;
}

// Starts a window on `installation` and runs its start-up tick; returns it ready to use.
inline std::unique_ptr<TFormMain> StartWindow(const Installation& installation, ScriptedDialogs& dialogs,
                                              ShellLauncher launcher = {}, Clock clock = FixedTime) {
  FormServices services = ServicesFor(installation, dialogs);
  if (launcher) services.editor.startProgram = std::move(launcher);
  services.editor.clock = std::move(clock);
  return StartWindow(std::move(services));
}

// ---- savegame fixtures and driving helpers ----

// Empty when `actual` equals `expected`, otherwise where they first differ: a readable
// failure for QCOMPARE(ByteDifference(...), QString()).
inline QString ByteDifference(const Bytes& actual, const Bytes& expected) {
  const std::size_t common = std::min(actual.size(), expected.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (actual[i] != expected[i]) {
      return QStringLiteral("byte %1 (slot %2, offset %3) is 0x%4, expected 0x%5")
          .arg(i).arg(i / SlotRecordSize + 1).arg(i % SlotRecordSize)
          .arg(actual[i], 2, 16, QLatin1Char('0')).arg(expected[i], 2, 16, QLatin1Char('0'));
    }
  }
  if (actual.size() != expected.size()) {
    return QStringLiteral("%1 bytes, expected %2").arg(actual.size()).arg(expected.size());
  }
  return {};
}

// The names of the entries of `folder` and of its subfolders (as "sub/name"), sorted.
inline QStringList FolderEntries(const std::string& folder) {
  QStringList names;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The savegame's lock file stays for good by design (platform/file_lock.h): not listed.
    if (it->path().extension() == ".sw2-lock") continue;
    names.append(QString::fromStdString(it->path().lexically_relative(folder).string()));
  }
  names.sort();
  return names;
}

// The texts of a list's entries, in order.
inline QStringList ListEntries(const QAbstractItemView* list) {
  QStringList texts;
  const QAbstractItemModel* model = list->model();
  for (int i = 0; i < model->rowCount(); ++i) texts.append(model->index(i, 0).data().toString());
  return texts;
}

// What entry `row` of `list` gives for `role` (its font, tooltip, colour...).
inline QVariant ListEntryData(const QAbstractItemView* list, int row, int role) {
  return list->model()->index(row, 0).data(role);
}

// A left click on entry `row` of `list`, as the user clicks it (scrolled into view first).
inline void ClickListRow(QAbstractItemView* list, int row) {
  const QModelIndex index = list->model()->index(row, 0);
  QVERIFY2(index.isValid(), "no such entry");
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// The editor started on an installation whose savegame holds `savegame`, with scripted dialogs.
struct GameSession {
  explicit GameSession(const Bytes& savegame, Clock clock = FixedTime) {
    installation.PointConfigAtGame();
    WriteFile(installation.savegame(), savegame);
    window = StartWindow(installation, dialogs, {}, std::move(clock));
  }
  Bytes Saved() const { return ReadFile(installation.savegame()); }

  Installation installation;
  ScriptedDialogs dialogs;
  std::unique_ptr<TFormMain> window;
};

// Picks item `text` of `box` the way the user does: the drop-down list opened, the item clicked.
inline void PickFromList(CompletingComboBox* box, const QString& text) {
  const int row = box->findText(text, Qt::MatchExactly);
  QVERIFY2(row >= 0, qPrintable(text));
  box->showPopup();
  QAbstractItemView* list = box->view();
  QTRY_VERIFY(list->isVisible());
  const QModelIndex index = list->model()->index(row, 0);
  list->scrollTo(index);
  const QPoint centre = list->visualRect(index).center();
  QTest::mouseMove(list->viewport(), centre);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
  QTRY_VERIFY(!list->isVisible());
}

// Every dialog shown, one line each: "kind: title | text", with " | folder | filter" for a
// file dialog, so a test can compare the whole conversation at once.
inline QStringList DescribeDialogs(const std::vector<ShownDialog>& shown) {
  QStringList lines;
  for (const ShownDialog& d : shown) {
    QString line = d.kind + QStringLiteral(": ") + d.title + QStringLiteral(" | ") + d.text;
    if (d.kind == QStringLiteral("open") || d.kind == QStringLiteral("save")) {
      line += QStringLiteral(" | ") + d.folder + QStringLiteral(" | ") + d.filter;
    }
    lines.append(line);
  }
  return lines;
}

}  // namespace sw2::test
