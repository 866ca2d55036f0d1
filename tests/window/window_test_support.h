#pragma once
// Support for the window tests: the offscreen platform, a scripted dialog seam, and a
// scratch installation (an executable folder with config.ini, a game folder with a
// savegame) to start a real TFormMain in.
#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "window/dialogs.h"
#include "window/form_main.h"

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

// One dialog that was shown: its kind ("error", "message", "information", "input",
// "open", "save", "modal"), its title and its text (the message, the prompt, or the
// proposed file name), and the initial folder and filter of a file dialog.
struct ShownDialog {
  QString kind;
  QString title;
  QString text;
  QString folder;
  QString filter;
};

// Records every dialog and answers from queues filled by the test; an empty queue answers
// "cancel". A modal dialog is recorded and closed at once.
class ScriptedDialogs : public Dialogs {
 public:
  void ShowError(const QString& title, const QString& message) override { shown.push_back({"error", title, message, {}, {}}); }
  void ShowMessage(const QString& title, const QString& message) override { shown.push_back({"message", title, message, {}, {}}); }
  void ShowInformation(const QString& title, const QString& message) override {
    shown.push_back({"information", title, message, {}, {}});
  }
  std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString&) override {
    shown.push_back({"input", caption, prompt, {}, {}});
    return Next(inputAnswers);
  }
  std::optional<QString> OpenFile(const FileDialogSettings& s) override {
    shown.push_back({"open", s.title, s.fileName, s.initialFolder, s.filter});
    return Next(fileAnswers);
  }
  std::optional<QString> SaveFile(const FileDialogSettings& s) override {
    shown.push_back({"save", s.title, s.fileName, s.initialFolder, s.filter});
    return Next(fileAnswers);
  }
  void ShowModal(QDialog& dialog) override {
    shown.push_back({"modal", dialog.objectName(), {}, {}, {}});
    if (onModal) onModal(dialog);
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
  std::deque<std::optional<QString>> fileAnswers;
  std::function<void(QDialog&)> onModal;

 private:
  static std::optional<QString> Next(std::deque<std::optional<QString>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto answer = queue.front();
    queue.pop_front();
    return answer;
  }
};

// A scratch installation: `exe` is the folder of a pretend executable (config.ini, temp/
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

// Starts a window on `installation` and runs its start-up tick; returns it ready to use.
inline std::unique_ptr<TFormMain> StartWindow(const Installation& installation, ScriptedDialogs& dialogs,
                                              ShellLauncher launcher = {}, Clock clock = FixedTime) {
  FormServices services;
  services.dialogs = &dialogs;
  services.launcher = launcher ? std::move(launcher) : [](const std::string&, const std::string&) { return 42; };
  services.clock = std::move(clock);
  services.executableFolder = installation.exeFolder();
  auto window = std::make_unique<TFormMain>(services);
  QTest::qWaitFor([&] { return !window->StartTimer->isActive(); }, 5000);
  return window;
}

}  // namespace sw2::test
