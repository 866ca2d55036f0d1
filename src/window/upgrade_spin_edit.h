#pragma once
// A number field with small up and down arrows for an upgrade level, following the editor's
// rules for typing, reading and stepping (editor/upgrade_field.h).
//
// The field is narrow (36 pixels in the window), yet every level a slot can hold, 0 to 255,
// is shown whole: the arrows are narrower than the style's own, and the digits are drawn in
// the widget's font made just small enough (never larger than set) for three of the widest
// digit to fit the text area.
#include <QAbstractSpinBox>
#include <QString>

namespace sw2 {

class UpgradeSpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  // The width of the up and down arrows, in pixels.
  static constexpr int kArrowWidth = 9;

  explicit UpgradeSpinEdit(QWidget* parent = nullptr);

  // The level the text reads as.
  int value() const;

  // Shows `value` in decimal, however long.
  void setValue(int value);
  // Shows no number (the field is empty; it reads as 0).
  void clearValue();

  // Steps the value by `steps` (negative steps down).
  void stepBy(int steps) override;

  // Refuses an edit of the user's that the typing rules do not allow.
  QValidator::State validate(QString& input, int& position) const override;

 protected:
  StepEnabled stepEnabled() const override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Gives the text field the widget's font, as large as three digits allow.
  void FitDigits();

  // The text before the edit being validated; validation sees only the text after it.
  QString previousText_;
  // Set while the program itself changes the text, which no typing limit applies to.
  bool settingText_ = false;
};

}  // namespace sw2
