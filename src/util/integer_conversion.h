#pragma once
// The one text-to-integer conversion of the editor: every number read out of a text
// (a catalogue key, the money box, the difficulty digit, a spin edit) goes through it.
#include <cstdint>
#include <optional>
#include <string>

namespace sw2 {

// Accepts optional leading blanks, an optional sign, then either decimal digits whose
// value fits a signed 32-bit integer, or "$", "0x"/"0X" or "x"/"X" followed by up to 8
// significant hexadecimal digits taken as a 32-bit pattern. Nothing may follow.
// Throws ConversionError("''<text>'' is not a valid integer value") otherwise.
std::int32_t StrToInt(const std::u16string& text);

// The same conversion, with no value instead of an error.
std::optional<std::int32_t> TryStrToInt(const std::u16string& text);

}  // namespace sw2
