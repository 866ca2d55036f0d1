#include "window/upgrade_spin_edit.h"

#include <QHash>

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <algorithm>
#include <string>

#include "editor/main_window_layout.h"
#include "editor/upgrade_field.h"

namespace sw2 {
namespace {

// QLineEdit keeps this many pixels free on either side of its text.
constexpr int kLineEditSideMargin = 2;
// Below this the digits are no longer readable; a field this narrow clips instead.
constexpr int kSmallestFontPixels = 6;

// The application's style with narrower spin box arrows; the text field takes the width
// they give up, up to the arrows.
class NarrowArrowsStyle : public QProxyStyle {
 public:
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    if (control != CC_SpinBox) return rect;
    const QRect up = QProxyStyle::subControlRect(control, option, SC_SpinBoxUp, widget);
    if (!up.isValid() || up.width() <= UpgradeSpinEdit::kArrowWidth) return rect;
    const int arrowsLeft = up.right() - UpgradeSpinEdit::kArrowWidth + 1;
    if (part == SC_SpinBoxUp || part == SC_SpinBoxDown) rect.setLeft(arrowsLeft);
    if (part == SC_SpinBoxEditField) rect.setRight(arrowsLeft - 1);
    return rect;
  }
};

// One instance for every spin edit, owned by the application so it outlives them all.
QStyle* SharedNarrowArrowsStyle() {
  static QPointer<NarrowArrowsStyle> style;
  if (!style) {
    style = new NarrowArrowsStyle;
    style->setParent(qApp);
  }
  return style;
}

}  // namespace

UpgradeSpinEdit::UpgradeSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setStyle(SharedNarrowArrowsStyle());
  // Connected after the spin box's own handler, so that validation during an edit still
  // sees the text from before it.
  connect(lineEdit(), &QLineEdit::textChanged, this,
          [this](const QString& text) { previousText_ = text; });
  setValue(layout::kInitialUpgradeLevel);
}

int UpgradeSpinEdit::value() const {
  return UpgradeLevelOf(text().toStdU16String());
}

void UpgradeSpinEdit::setValue(int value) {
  // The field lays its text out anew on every setText, even one that reads the same (a slot
  // loaded again after the game saved over it mostly keeps its levels).
  const QString shown = QString::number(value);
  if (lineEdit()->text() == shown) return;
  settingText_ = true;
  lineEdit()->setText(shown);
  settingText_ = false;
}

void UpgradeSpinEdit::clearValue() {
  settingText_ = true;
  lineEdit()->clear();
  settingText_ = false;
}

void UpgradeSpinEdit::stepBy(int steps) {
  setValue(SteppedUpgradeLevel(value(), steps));
  // As in every spin box: the next key the user types replaces the stepped value.
  selectAll();
}

QValidator::State UpgradeSpinEdit::validate(QString& input, int& /*position*/) const {
  // The program's own texts, and a text the edit left as it was, need no check.
  if (settingText_ || input == previousText_) return QValidator::Acceptable;
  const QString separator = locale().decimalPoint();
  const char16_t decimalSeparator = separator.isEmpty() ? u'.' : separator.front().unicode();
  return UpgradeEditAllowed(previousText_.toStdU16String(), input.toStdU16String(), decimalSeparator)
             ? QValidator::Acceptable
             : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled UpgradeSpinEdit::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

void UpgradeSpinEdit::resizeEvent(QResizeEvent* event) {
  QAbstractSpinBox::resizeEvent(event);
  FitDigits();
}

void UpgradeSpinEdit::changeEvent(QEvent* event) {
  QAbstractSpinBox::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitDigits();
}

void UpgradeSpinEdit::FitDigits() {
  QLineEdit* field = lineEdit();
  const QMargins margins = field->textMargins();
  const int room = field->contentsRect().width() - margins.left() - margins.right() - 2 * kLineEditSideMargin;
  QFont fitted = font();
  // Six edits share one font and one size: the size that fits is measured once per run.
  static QHash<QString, int> fittingPixels;
  const QString key = fitted.key() + QLatin1Char('/') + QString::number(room);
  int pixels = fittingPixels.value(key, 0);
  if (pixels == 0) {
    pixels = QFontInfo(fitted).pixelSize();
    for (;;) {
      fitted.setPixelSize(pixels);
      // Unrounded widths: three digits of 6.4 pixels need 20 pixels, not 3 x 6.
      const QFontMetricsF metrics(fitted);
      qreal widest = 0;
      for (char16_t digit = u'0'; digit <= u'9'; ++digit) widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
      if (3 * widest <= room || pixels <= kSmallestFontPixels) break;
      --pixels;
    }
    fittingPixels.insert(key, pixels);
  }
  fitted.setPixelSize(pixels);
  if (field->font() != fitted) field->setFont(fitted);
}

}  // namespace sw2
