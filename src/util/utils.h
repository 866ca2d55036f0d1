#pragma once
// Conversions between the UTF-16 text of the editor and the UTF-8 of file paths and messages.
#include <string>
#include <string_view>

namespace sw2 {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16. Only well-formed UTF-8 gives characters: overlong forms (C0 80 for U+0000),
// surrogates (ED A0 80 .. ED BF BF) and code points above U+10FFFF (F4 90 80 80 and up) do not.
// Each maximal ill-formed part becomes one U+FFFD: the longest start of a well-formed sequence
// that is cut short (E2 82 before an 'A' or at the end is one U+FFFD), or else a single byte
// (C0 80 and ED A0 80 give one U+FFFD per byte). This is the Unicode standard's recommended
// practice, as most decoders do it.
std::u16string FromUtf8(std::string_view text);

// One character per byte: byte b becomes the character with code b (how the savegame stores text).
std::u16string FromLatin1(std::string_view bytes);

}  // namespace sw2
