#pragma once
// The game's texts (player names, dates) are bytes in the Windows ANSI code page of the
// game's players, Windows-1252: 0x80 is "€", 0x8A "Š", 0xE9 "é". These two functions are the
// only way between those bytes and the program's UTF-16 texts, for every front end.
#include <optional>
#include <string>
#include <string_view>

namespace sw2 {

// The text the game's bytes stand for. Every byte has a character, so nothing is lost: the five
// bytes Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 and so on,
// as Windows itself decodes them, and encode back to the same byte.
std::u16string DecodeGameText(std::string_view bytes);

// The game's bytes for `text`, or nothing when a character of it has no byte in Windows-1252
// ("Ł", "ő", "я", an emoji): the game cannot store it. FirstUnstorableCharacter names it.
std::optional<std::string> EncodeGameText(std::u16string_view text);

// The first character of `text` that EncodeGameText cannot store, as a code point (a surrogate
// pair counts as the one character it encodes), or nothing when all of them can be stored.
std::optional<char32_t> FirstUnstorableCharacter(std::u16string_view text);

}  // namespace sw2
