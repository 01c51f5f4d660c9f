/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Bad input never stops a
 * conversion: each broken byte or lone surrogate becomes U+FFFD and reading goes on.
 */
#include "engine/platform/JavaText.h"

namespace engine {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Reads one code point at `at` and moves past it; a broken sequence moves one byte and reads U+FFFD.
char32_t ReadUtf8(std::string_view text, size_t& at) {
    auto byte = static_cast<unsigned char>(text[at++]);
    if (byte < 0x80) {
        return byte;
    }
    // The lead byte gives the whole length, 0 for a stray continuation byte or 0xF8 and up. `at`
    // is already past the lead, so 0xE2 (length 3) needs two more bytes.
    int length = byte >= 0xF8 ? 0 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    if (length == 0 || at + static_cast<size_t>(length - 1) > text.size()) {
        return Replacement;
    }
    // Keeps the lead's payload bits: for length 3 the mask is 0x0F, and 0xE2 leaves 2.
    char32_t value = byte & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(i - 1)]);
        if (!IsContinuation(next)) {
            return Replacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Least value for each length, which refuses overlong forms: C0 80 decodes to 0, below 0x80.
    // As `at` has not moved on, the 80 is then read as a second broken byte.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (value < smallest[length] || value > 0x10FFFF || surrogate) {
        return Replacement;
    }
    at += static_cast<size_t>(length - 1);
    return value;
}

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

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, since no UTF-8 byte yields more than one unit.
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t c = ReadUtf8(text, at);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // U+1F600 leaves 0xF600, split into 0x3D and 0x200, giving D83D DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        char16_t c = text[at];
        if (IsHighSurrogate(c) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
            char32_t pair = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[at + 1] - 0xDC00);
            AppendUtf8(out, pair);
            // The low half is already used; without this step it would be read again as a lone
            // surrogate.
            ++at;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, Replacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

} // namespace engine
