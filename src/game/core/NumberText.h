#pragma once
// Number-to-text forms the game depends on byte for byte: pool keys and resource paths, money on screen,
// and the gold amount in the save document. None of them depends on the C locale.

#include <string>

namespace game {

// The shortest decimal text that reads back as the same float: 5 -> "5", 2.5 -> "2.5", 0.1 -> "0.1".
std::string ShortFloatText(float value);
// Exactly two decimals, rounded, with a comma between groups of three digits: 1234.5 -> "1,234.50".
std::string GroupedTwoDecimalsText(float value);
// The general form with at most seven significant digits and no trailing zeros, as numbers other than money
// are shown on screen: 42.5 -> "42.5", 1.5 -> "1.5", 1234.567 -> "1234.567".
std::string GeneralFloatText(float value);
// Seven significant digits, always with a decimal point or an exponent: 0 -> "0.0", 12.5 -> "12.5".
std::string SevenDigitFloatText(float value);

} // namespace game
