#pragma once
// Texts of a savegame on their way to a terminal. A player name may hold any byte, and a
// control byte (an escape sequence, a line break) sent raw would move the cursor, recolour the
// terminal or break a row; UTF-8 characters outside ASCII take more than one byte but one column.
#include <cstddef>
#include <string>

namespace sw2::cli {

// `utf8` with every control character (U+0000..U+001F, U+007F, U+0080..U+009F) written as
// \xNN, and a backslash as \\ so that the escape cannot be mistaken.
std::string TerminalText(const std::string& utf8);

// The number of characters (code points) of TerminalText(utf8).
std::size_t ShownLength(const std::string& utf8);

// The number of characters (code points) of the UTF-8 text `utf8` as it stands.
std::size_t CharacterCount(const std::string& utf8);

// TerminalText(utf8), then blanks up to `width` characters (code points); a longer text is not
// cut.
std::string PaddedColumn(const std::string& utf8, std::size_t width);

}  // namespace sw2::cli
