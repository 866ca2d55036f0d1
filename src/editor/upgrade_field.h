#pragma once
// The rules of the six upgrade fields (armour, power, offence and their maxima), which both
// windows' spin edits follow. A field has no range: the arrows step by one in either direction
// without end (past 99, below 0) and nothing ever corrects a value, so what the player sees is
// what is written. The user types at most two characters, only digits, "+", "-" and the decimal
// separator; a longer text shown by the program can only be shortened. A text that is no integer
// (empty, "-", "1.5") reads as 0.
#include <string>

namespace sw2 {

inline constexpr int kUpgradeMaxTypedLength = 2;

// Whether `c` can be typed into an upgrade field whose locale writes `decimalSeparator`.
bool IsUpgradeCharacter(char16_t c, char16_t decimalSeparator);

// Whether an edit of the user's may turn the field's `before` into `after`: every character
// typable, and no more than kUpgradeMaxTypedLength characters unless the edit shortens the text.
bool UpgradeEditAllowed(const std::u16string& before, const std::u16string& after, char16_t decimalSeparator);

// The level a field's text reads as.
int UpgradeLevelOf(const std::u16string& text);

// `level` stepped by `steps` (negative: down), held at the ends of int instead of wrapping.
int SteppedUpgradeLevel(int level, int steps);

}  // namespace sw2
