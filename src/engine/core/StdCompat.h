#pragma once
// Pieces of C++20 the browser build's standard library (libc++ 13) lacks, in a form both libraries build.

#include <charconv>
#include <string>

namespace engine {

// std::bit_cast.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

// std::to_chars for a float: the shortest text that reads back as the same value, as std::to_chars writes it.
std::to_chars_result FloatToChars(char* first, char* last, float value);
// std::to_chars for a float in the general format with the given precision (printf's %g).
std::to_chars_result FloatToChars(char* first, char* last, float value, int precision);

// The shortest text made with printf alone, in std::to_chars's form: what FloatToChars writes where the
// library has no float std::to_chars.
std::string ShortestFloatText(float value);

} // namespace engine
