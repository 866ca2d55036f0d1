/*
 * One left-to-right scan takes blanks, sign and prefix, then hands the remaining text to a
 * hexadecimal or a decimal loop. TryStrToInt holds all the rules and reports failure as no value.
 * StrToInt only turns that into an exception quoting the text.
 */
#include "util/integer_conversion.h"

#include "platform/errors.h"
#include "util/utils.h"

namespace sw2 {
namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(const std::u16string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }

  bool hex = false;
  if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // Empty text, a lone sign and a bare prefix such as "0x" end here; a lone "0" goes on as
  // decimal.
  if (i >= text.size()) return std::nullopt;

  if (hex) {
    std::uint32_t pattern = 0;
    int significant = 0;
    for (; i < text.size(); ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0) return std::nullopt;
      // Leading zeros are not counted, so "$00000000FF" is 255, while a ninth significant digit
      // would push bits out of the pattern.
      if (significant > 0 || digit != 0) ++significant;
      if (significant > 8) return std::nullopt;
      pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    // The pattern is taken as the two's complement value, then the sign applies.
    const std::uint32_t value = negative ? 0u - pattern : pattern;
    // "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
    return static_cast<std::int32_t>(value);
  }

  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10 + (text[i] - u'0');
    // Checking after each digit keeps a long digit run from overflowing the 64-bit value.
    // 2147483648 itself must pass, since with a minus it is the lowest 32-bit integer; without
    // one, the check after the loop refuses it.
    if (value > std::int64_t{2147483648}) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::int64_t{2147483647}) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int32_t StrToInt(const std::u16string& text) {
  if (const auto value = TryStrToInt(text)) return *value;
  throw ConversionError("''" + ToUtf8(text) + "'' is not a valid integer value");
}

}  // namespace sw2
