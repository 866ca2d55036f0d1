#pragma once
// Names on the game's platform ignore letter case; the files the editor reads (Steam's records,
// config.ini, folder names under Wine) are compared the same way. Only ASCII letters fold: the
// names that matter are ASCII, and folding other bytes would depend on a code page.
#include <string_view>

namespace sw2 {

// True when `a` and `b` are the same apart from the letter case of A-Z / a-z.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// True when `text` begins with `prefix`, letter case of A-Z / a-z aside.
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

}  // namespace sw2
