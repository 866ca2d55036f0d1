/*
 * Makes savegame text fit to print in terminal columns. TerminalText walks the bytes once and
 * escapes what a terminal would act on; the length and padding functions measure that escaped
 * result in code points, so an escape counts at its written width.
 */
#include "cli/terminal_text.h"

#include <cstdio>

namespace sw2::cli {
namespace {

std::string Escaped(unsigned code) {
  // An escape of one byte takes four characters and the terminating null, so eight are enough.
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", code);
  return text;
}

}  // namespace

std::string TerminalText(const std::string& utf8) {
  std::string shown;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x20 || byte == 0x7F) {
      shown += Escaped(byte);
    } else if (byte == '\\') {
      shown += "\\\\";
    } else if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      // U+0080..U+009F, the C1 controls (U+009B starts an escape sequence on many terminals).
      shown += Escaped(static_cast<unsigned char>(utf8[++i]));
    } else {
      shown.push_back(utf8[i]);
    }
  }
  return shown;
}

std::size_t CharacterCount(const std::string& utf8) {
  std::size_t characters = 0;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // not a continuation byte
  }
  return characters;
}

std::size_t ShownLength(const std::string& utf8) { return CharacterCount(TerminalText(utf8)); }

std::string PaddedColumn(const std::string& utf8, std::size_t width) {
  std::string shown = TerminalText(utf8);
  // Counted after escaping: "a" and a line break show as a\x0A, five characters, so width 8 adds
  // three blanks.
  const std::size_t characters = ShownLength(utf8);
  if (characters < width) shown.append(width - characters, ' ');
  return shown;
}

}  // namespace sw2::cli
