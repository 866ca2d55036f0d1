#pragma once
// An editable drop-down box that completes what the user types from its own items and
// reports only the user's own changes. Completion and the current item after an edit follow
// the editor's rules (editor/typed_completion.h).
#include <QComboBox>
#include <QStringList>
#include <string>
#include <vector>

namespace sw2 {

class CompletingComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit CompletingComboBox(QWidget* parent = nullptr);

  // Typing and pasting cannot make the field longer than `length` characters (a paste is
  // cut to fit); a negative length sets no limit. Texts the program shows are never cut,
  // and the user can always shorten them.
  void setMaxTypedLength(int length);

  // Replaces the items (the editor gives a list only when it differs from the one shown). The
  // field keeps its text exactly and no item is selected (currentIndex() == -1). Emits nothing.
  void replaceItems(const QStringList& items);

  // Selects item `index` and shows its text; an index outside the list leaves no item
  // selected and the field empty. Emits nothing.
  void setItemIndexQuietly(int index);

 Q_SIGNALS:
  // The user picked an item from the list (also with the Up and Down keys) or typed a key
  // that changed the text (a paste counts as typing). By the time this is emitted the
  // typed text is completed and currentIndex() is up to date. Never emitted for changes
  // made by the program, nor when the field loses focus.
  void userChanged();

 private:
  class CompletingLineEdit;

  // Called after every edit the user made in the field; `inserted` tells whether the
  // edit added characters (only then the text is completed).
  void onTextEdited(bool inserted);

  // Makes the item the field's text stands for the current item, or none, without touching
  // the text, the cursor or the selection.
  void followTextWithIndex();
  std::vector<std::u16string> itemTexts() const;

  // Makes `index` current (or none for -1) and puts the field back as it was: Qt would show
  // the item's text instead.
  void setIndexKeepingField(int index);

  CompletingLineEdit* edit_;
};

}  // namespace sw2
