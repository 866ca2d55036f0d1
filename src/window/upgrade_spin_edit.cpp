#include "window/upgrade_spin_edit.h"

#include <QLineEdit>
#include <QLocale>
#include <limits>
#include <string>

#include "util/integer_conversion.h"

namespace sw2 {

UpgradeSpinEdit::UpgradeSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  // Connected after the spin box's own handler, so that validation during an edit still
  // sees the text from before it.
  connect(lineEdit(), &QLineEdit::textChanged, this,
          [this](const QString& text) { previousText_ = text; });
  setValue(kInitialValue);
}

int UpgradeSpinEdit::value() const {
  const QString shown = text();
  const std::u16string text16(reinterpret_cast<const char16_t*>(shown.utf16()),
                              static_cast<std::size_t>(shown.size()));
  return TryStrToInt(text16).value_or(0);
}

void UpgradeSpinEdit::setValue(int value) {
  settingText_ = true;
  lineEdit()->setText(QString::number(value));
  settingText_ = false;
}

void UpgradeSpinEdit::stepBy(int steps) {
  const long long stepped = static_cast<long long>(value()) + steps;
  constexpr long long kLowest = std::numeric_limits<int>::min();
  constexpr long long kHighest = std::numeric_limits<int>::max();
  setValue(static_cast<int>(stepped < kLowest ? kLowest : stepped > kHighest ? kHighest : stepped));
  // As in every spin box: the next key the user types replaces the stepped value.
  selectAll();
}

QValidator::State UpgradeSpinEdit::validate(QString& input, int& /*position*/) const {
  if (settingText_) {
    return QValidator::Acceptable;
  }
  const QString decimalSeparator = locale().decimalPoint();
  for (const QChar character : input) {
    const bool allowed = (character >= u'0' && character <= u'9') || character == u'+' ||
                         character == u'-' || decimalSeparator.contains(character);
    if (!allowed) {
      return QValidator::Invalid;
    }
  }
  const bool isEdit = input != previousText_;
  if (isEdit && input.size() > kMaxTypedLength && input.size() >= previousText_.size()) {
    return QValidator::Invalid;
  }
  return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled UpgradeSpinEdit::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

}  // namespace sw2
