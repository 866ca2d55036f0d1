/*
 * Filters typed characters, judges whole edits, and turns a field's text into a level that can be
 * stepped.
 */
#include "editor/upgrade_field.h"

#include <limits>

#include "util/integer_conversion.h"

namespace sw2 {

bool IsUpgradeCharacter(char16_t c, char16_t decimalSeparator) {
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == decimalSeparator;
}

bool UpgradeEditAllowed(const std::u16string& before, const std::u16string& after, char16_t decimalSeparator) {
  for (const char16_t c : after)
    if (!IsUpgradeCharacter(c, decimalSeparator)) return false;
  // A text of "1234" may shrink to "123", still over the limit, but not change to another four
  // characters.
  return after.size() <= static_cast<std::size_t>(kUpgradeMaxTypedLength) || after.size() < before.size();
}

int UpgradeLevelOf(const std::u16string& text) { return TryStrToInt(text).value_or(0); }

int SteppedUpgradeLevel(int level, int steps) {
  // Widened before adding, since int overflow is undefined: the highest int stepped by 1 stays
  // where it is.
  const long long stepped = static_cast<long long>(level) + steps;
  constexpr long long kLowest = std::numeric_limits<int>::min();
  constexpr long long kHighest = std::numeric_limits<int>::max();
  return static_cast<int>(stepped < kLowest ? kLowest : stepped > kHighest ? kHighest : stepped);
}

}  // namespace sw2
