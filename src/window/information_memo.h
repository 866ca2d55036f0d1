#pragma once
// The information memo: the loaded slot's date, car, race, money and upgrades as lines of
// text. It lies outside the window's area and stays hidden; a QPlainTextEdit lays its text out
// even then, so while hidden the memo only holds the text and puts it in when it is shown.
#include <QPlainTextEdit>
#include <QString>

namespace sw2 {

class InformationMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit InformationMemo(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

  // The memo's text, laid out now when the memo is visible, else when it is next shown.
  void setMemoText(const QString& text);
  // The text last set, shown or held.
  QString memoText() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString held_;
  bool holding_ = false;
};

}  // namespace sw2
