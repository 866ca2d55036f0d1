/*
 * Text is converted one code point at a time: each public converter between UTF-8 and UTF-16
 * decodes a character from its input, puts U+FFFD in place of what is malformed, and hands it to
 * the append helper of the target encoding. The helpers do no checking of their own, so the
 * decoding loops must filter first. FromLatin1 needs neither, as each byte is already a code
 * point.
 */
#include "util/utils.h"

#include <cstdint>

namespace sw2 {
namespace {

// Expects a code point that is no surrogate, as it would encode one without complaint. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// U+1D11E less 0x10000 is 0xD11E; its upper bits 0x34 give D834, its lower ten bits 0x11E give
// DD1E.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // The low half is used up here, or the next turn would see it as unpaired.
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // The lead byte is consumed before it is judged, so every turn advances even on malformed
    // input.
    const auto lead = static_cast<std::uint8_t>(text[i++]);
    if (lead < 0x80) {
      out += static_cast<char16_t>(lead);
      continue;
    }
    int extra = 0;
    char32_t c = 0;
    // The range the second byte must lie in is what rules out overlong forms (E0, F0),
    // surrogates (ED) and code points above U+10FFFF (F4); C0, C1 and F5..FF lead nothing.
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      c = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      c = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      AppendUtf16(out, 0xFFFD);
      continue;
    }
    bool whole = true;
    for (int k = 0; k < extra; ++k) {
      const auto next = i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{0};
      // For ED A0 80 the A0 is above 0x9F and stays unread; A0 and 80 then each come round as a
      // lead byte that starts nothing, giving three U+FFFD.
      if (i >= text.size() || next < low || next > high) {
        whole = false;  // the byte that does not fit is read again as the start of what follows
        break;
      }
      c = (c << 6) | (next & 0x3F);
      ++i;
      // Only the second byte has a narrowed range; later ones may be anything from 80 to BF.
      low = 0x80;
      high = 0xBF;
    }
    AppendUtf16(out, whole ? c : char32_t{0xFFFD});
  }
  return out;
}

std::u16string FromLatin1(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  // Going through an unsigned byte keeps E9 from being sign-extended to U+FFE9 where char is
  // signed.
  for (char b : bytes) out += static_cast<char16_t>(static_cast<std::uint8_t>(b));
  return out;
}

}  // namespace sw2
