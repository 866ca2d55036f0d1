/*
 * One 32-entry table serves both directions: decoding indexes it by byte - 0x80, encoding searches
 * it for the character and turns the index back into a byte. Outside that range byte and code
 * point are equal. Encoding and the search for an unstorable character both ask ByteOf, so they
 * agree on what fits.
 */
#include "util/game_text.h"

#include <array>

namespace sw2 {
namespace {

// Bytes 0x80..0x9F; the rest of the code page is the byte's own code point.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// U+0080 is refused: it is not passed straight through, and the table has no entry for it because
// byte 0x80 stands for U+20AC.
std::optional<char> ByteOf(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
    if (kHighControlRange[i] == c) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace

std::u16string DecodeGameText(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (const char b : bytes) {
    // Where char is signed, bytes from 0x80 up are negative and would miss the table range without
    // this cast.
    const auto byte = static_cast<unsigned char>(b);
    text.push_back(byte >= 0x80 && byte < 0xA0 ? kHighControlRange[byte - 0x80] : char16_t{byte});
  }
  return text;
}

std::optional<std::string> EncodeGameText(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t c : text) {
    const std::optional<char> byte = ByteOf(c);
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
  }
  return bytes;
}

std::optional<char32_t> FirstUnstorableCharacter(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (ByteOf(c)) continue;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. An unpaired half is returned as it
    // stands.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    return c;
  }
  return std::nullopt;
}

}  // namespace sw2
