#pragma once
// Dialogs for the benchmarks of the whole window: they show nothing and answer as the
// default button would, and an error box stops the benchmark (its setting is wrong).
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_dialogs.h"

namespace sw2::bench {

class SilentDialogs : public EditorDialogs {
 public:
  void ShowError(const std::u16string&, const std::u16string& message) override {
    qFatal("error: %s", qPrintable(QString::fromStdU16String(message)));
  }
  void ShowMessage(const std::u16string&, const std::u16string&) override {}
  void ShowInformation(const std::u16string&, const std::u16string&) override {}
  bool Ask(const std::u16string&, const std::u16string&, DefaultAnswer) override { return false; }
  UnpatchedAnswer AskPatchDiscardCancel(const std::u16string&, const std::u16string&) override {
    return UnpatchedAnswer::kDiscard;
  }
  std::optional<std::u16string> InputBox(const std::u16string&, const std::u16string&,
                                         const std::u16string&) override {
    return std::nullopt;
  }
  std::optional<std::string> OpenFile(const FileDialogSettings&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const FileDialogSettings&) override { return std::nullopt; }
  std::optional<int> ChooseGame(const std::u16string&, const std::u16string&,
                                const std::vector<GameChoice>&) override {
    return std::nullopt;
  }
  bool ShowRaceProgress(RaceProgressForm&) override { return false; }
  bool ShowRestore(RestoreForm&) override { return false; }
  void ShowExitSplash() override {}
};

}  // namespace sw2::bench
