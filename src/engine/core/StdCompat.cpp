#include "engine/core/StdCompat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {
namespace {

#ifndef __cpp_lib_to_chars
std::to_chars_result CopyOut(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    return {std::copy(text.begin(), text.end(), first), std::errc()};
}
#endif

// The fewest significant digits that read back as `value` (positive and finite), and the power of ten of
// the first digit.
void ShortestDigits(float value, std::string& digits, int& exponent) {
    char buffer[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value || precision == 9) {
            break;
        }
    }
    std::string text = buffer;
    size_t e = text.find('e');
    exponent = std::atoi(text.c_str() + e + 1);
    digits.clear();
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            digits += text[i];
        }
    }
}

std::string FixedForm(float value, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent >= count - 1) {
        // A whole number: of the texts of this length that read back, the exact one is the closest.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        return whole;
    }
    if (exponent >= 0) {
        return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
               digits.substr(static_cast<size_t>(exponent + 1));
    }
    return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
}

std::string ScientificForm(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += "." + digits.substr(1);
    }
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + power;
}

} // namespace

std::string ShortestFloatText(float value) {
    if (!std::isfinite(value) || value == 0) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
        return buffer;
    }
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    std::string fixed = FixedForm(std::fabs(value), digits, exponent);
    std::string scientific = ScientificForm(digits, exponent);
    // Like std::to_chars: the shorter of the two forms, the fixed one on a tie.
    return (value < 0 ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::to_chars_result FloatToChars(char* first, char* last, float value) {
#ifdef __cpp_lib_to_chars
    return std::to_chars(first, last, value);
#else
    return CopyOut(first, last, ShortestFloatText(value));
#endif
}

std::to_chars_result FloatToChars(char* first, char* last, float value, int precision) {
#ifdef __cpp_lib_to_chars
    return std::to_chars(first, last, value, std::chars_format::general, precision);
#else
    // The general format with a precision is printf's %g by definition.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    return CopyOut(first, last, buffer);
#endif
}

} // namespace engine
