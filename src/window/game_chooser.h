#pragma once
// The small dialog that asks which of several game installs to use: the installs found, each
// with where it comes from, and "Other..." for the file dialog that asks for carma2.exe.
#include <QDialog>
#include <optional>
#include <vector>

#include "editor/editor_dialogs.h"

class QListWidget;
class QPushButton;

namespace sw2 {

class GameChooser : public QDialog {
  Q_OBJECT

 public:
  // Lists `choices` in their order, the first one selected.
  GameChooser(QWidget* owner, const QString& title, const QString& prompt, const std::vector<GameChoice>& choices);

  // Once closed: the index of the install picked (OK, Enter, or a double click on it),
  // kChooseOther for "Other...", or no value when cancelled (Cancel, Escape, the close button).
  std::optional<int> Answer() const { return answer_; }

 private:
  void Pick();

  QListWidget* list_ = nullptr;
  QPushButton* okButton_ = nullptr;
  std::optional<int> answer_;
};

}  // namespace sw2
