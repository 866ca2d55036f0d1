#pragma once
// An editable drop-down box that completes what the user types from its own items and
// reports only the user's own changes.
//
// Completion: after each typed character, when the text before the cursor begins an item
// (letter case ignored), the field shows the first such item's text exactly, with the part
// the user did not type selected so that the next key replaces it. Text that begins no
// item stays as typed. Deleting never completes. After every user edit the current item
// is the first one the field's text equals (letter case ignored), or none (-1).
#include <QComboBox>
#include <QStringList>

namespace sw2 {

class CompletingComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit CompletingComboBox(QWidget* parent = nullptr);

  // Typing and pasting cannot make the field longer than `length` characters (a paste is
  // cut to fit); a negative length sets no limit. Texts the program shows are never cut,
  // and the user can always shorten them.
  void setMaxTypedLength(int length);

  // Replaces the items. The field keeps its text exactly and no item is selected
  // (currentIndex() == -1). Emits nothing.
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

  // Makes the item whose text equals the field (letter case ignored) the current item, or
  // none, without touching the text, the cursor or the selection.
  void followTextWithIndex();

  // Makes `index` current (or none for -1) and puts the field back as it was: Qt would show
  // the item's text instead.
  void setIndexKeepingField(int index);

  CompletingLineEdit* edit_;
  // The list last given to replaceItems: the same list again leaves the items alone. Items
  // are changed through replaceItems only.
  QStringList replacedItems_;
};

}  // namespace sw2
