/*
 * These helpers return new text or a number and leave their arguments alone, with out-of-range
 * widths and counts clamped instead of raising an error.
 */
#include "util/vbs.h"

#include "platform/errors.h"

namespace sw2 {

std::u16string PadLeft(const std::u16string& text, char16_t fill, std::int32_t width) {
  // Signed 64-bit arithmetic, because subtracting from the unsigned size would wrap; a negative
  // width thus returns the text unchanged.
  const std::int64_t missing = std::int64_t{width} - static_cast<std::int64_t>(text.size());
  if (missing < 1) return text;
  return std::u16string(static_cast<std::size_t>(missing), fill) + text;
}

std::u16string PadRight(const std::u16string& text, char16_t fill, std::int32_t width) {
  const std::int64_t missing = std::int64_t{width} - static_cast<std::int64_t>(text.size());
  if (missing < 1) return text;
  return text + std::u16string(static_cast<std::size_t>(missing), fill);
}

std::u16string LeftChars(const std::u16string& text, std::int32_t count) {
  const std::int64_t length = static_cast<std::int64_t>(text.size());
  // Widened so that negating the lowest 32-bit count below cannot overflow. For "abcde", -2 keeps
  // 3 characters and -5 or less keeps none.
  const std::int64_t n = count;
  if (n >= length) return text;
  if (-n >= length) return {};
  if (n >= 0) return text.substr(0, static_cast<std::size_t>(n));
  return text.substr(0, static_cast<std::size_t>(length + n));
}

std::int32_t HexToInt(const std::u16string& text) {
  std::uint32_t result = 0;
  for (char16_t c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    std::uint32_t digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      throw ConversionError("No Hex-Number");
    }
    // The unsigned shift drops the oldest digit: "123456789" ends as 0x23456789.
    result = (result << 4) | digit;
  }
  return static_cast<std::int32_t>(result);
}

}  // namespace sw2
