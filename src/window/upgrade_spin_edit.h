#pragma once
// A number field with small up and down arrows, for values the user tunes one step at a
// time. It has no range: the arrows go on in either direction and nothing ever corrects
// the value, so what the user sees is what will be written.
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
  // The most characters the user can type; the program and the arrows may show more.
  static constexpr int kMaxTypedLength = 2;
  static constexpr int kInitialValue = 30;
  // The width of the up and down arrows, in pixels.
  static constexpr int kArrowWidth = 9;

  explicit UpgradeSpinEdit(QWidget* parent = nullptr);

  // The text read as an integer; a text that is empty or no integer (such as "-" or "1.5")
  // reads as 0.
  int value() const;

  // Shows `value` in decimal, however long.
  void setValue(int value);
  // Shows no number (the field is empty; it reads as 0).
  void clearValue();

  // Steps the value by `steps` (negative steps down). Stops at the ends of int instead of
  // wrapping around.
  void stepBy(int steps) override;

  // Only digits, "+", "-" and the decimal separator of the locale can be typed, and an edit
  // may leave more than kMaxTypedLength characters only by making the text shorter.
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
