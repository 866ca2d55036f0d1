#pragma once
// Conversions between the UTF-16 text of the editor and the UTF-8 of file paths and messages.
#include <string>
#include <string_view>

namespace sw2 {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

// One character per byte: byte b becomes the character with code b (how the savegame stores text).
std::u16string FromLatin1(std::string_view bytes);

}  // namespace sw2
