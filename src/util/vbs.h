#pragma once
// Small text helpers on UTF-16 text. Lengths and positions count UTF-16 code units.
#include <cstdint>
#include <string>

namespace sw2 {

// Fills `text` on the left with `fill` up to `width` characters; never shortens it.
std::u16string PadLeft(const std::u16string& text, char16_t fill, std::int32_t width);

// Fills `text` on the right with `fill` up to `width` characters; never shortens it.
std::u16string PadRight(const std::u16string& text, char16_t fill, std::int32_t width);

// The first `count` characters of `text`; a negative count drops that many from the end.
std::u16string LeftChars(const std::u16string& text, std::int32_t count);

// Hexadecimal digits (any letter case) to a 32-bit pattern read as signed. More than eight
// digits keep the value of the last eight; the empty text gives 0.
// Throws ConversionError("No Hex-Number") at the first character that is no hex digit.
std::int32_t HexToInt(const std::u16string& text);

}  // namespace sw2
