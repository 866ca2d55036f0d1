#pragma once
// A list of single-selection entries the window fills itself, with a popup menu (see
// PopupList).
#include <QListWidget>

#include "window/popup_list.h"

namespace sw2 {

class PopupListBox : public PopupList<QListWidget> {
  Q_OBJECT

 public:
  using PopupList::PopupList;

 Q_SIGNALS:
  // The user selected an entry; never emitted for changes the program makes.
  void userSelected();

 protected:
  void userMadeSelection() override { Q_EMIT userSelected(); }
};

}  // namespace sw2
