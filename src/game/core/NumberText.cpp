/*
 * Turns floats into text in four formats, for messages, display and stored values.
 */
#include "game/core/NumberText.h"

#include "engine/core/StdCompat.h"

#include <cstdio>

namespace game {

std::string ShortFloatText(float value) {
    char buffer[32];
    auto result = engine::FloatToChars(buffer, buffer + sizeof buffer, value);
    // The end comes from result.ptr; the buffer is not treated as null-terminated.
    return std::string(buffer, result.ptr);
}

std::string GroupedTwoDecimalsText(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    std::string plain = buffer;
    size_t start = plain[0] == '-' ? 1 : 0;
    size_t point = plain.find('.');
    // Infinity and NaN print without a point and are returned ungrouped.
    if (point == std::string::npos) {
        return plain;
    }
    std::string out = plain.substr(0, start);
    for (size_t i = start; i < point; ++i) {
        out += plain[i];
        // Counts the whole digits still to come: 1234.5 prints as "1234.50", three digits follow
        // the 1, and the result is "1,234.50".
        size_t left = point - i - 1;
        if (left > 0 && left % 3 == 0) {
            out += ',';
        }
    }
    return out + plain.substr(point);
}

std::string GeneralFloatText(float value) {
    char buffer[32];
    auto result = engine::FloatToChars(buffer, buffer + sizeof buffer, value, 7);
    return std::string(buffer, result.ptr);
}

std::string SevenDigitFloatText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    std::string text = buffer;
    // A whole number still has to read back as a floating-point value.
    if (text.find_first_of(".EN") == std::string::npos) {
        // 5 becomes "5.0". "1E+10" is left alone because of its E, and "INF" and "NAN" because of
        // their N.
        text += ".0";
    }
    return text;
}

} // namespace game
