// The browser's standard library has no float std::to_chars; the printf-made text that stands in for it
// there must read exactly as std::to_chars writes here.

#include "engine/core/StdCompat.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Without a format or precision, std::to_chars writes the shortest text that reads back as the
// same float. It adds no closing zero byte, so the string has to end at result.ptr.
std::string LibraryText(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

TEST(StdCompatTest, ShortestTextMatchesTheLibraryOnItsBorderCases) {
    // The library takes plain or exponent form, whichever is shorter, and plain on a tie: 100
    // stays "100", 1e6 becomes "1e+06", 0.001 stays plain and 0.0001 becomes "1e-04". Signed zero,
    // the largest float, the smallest normal one and the smallest of all are here too.
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           0.3f,
                           100.0f,
                           1e6f,
                           1234567.0f,
                           9999999.0f,
                           1e7f,
                           0.0001f,
                           0.001f,
                           1.5e-5f,
                           123.456f,
                           3.4028235e38f,
                           1.17549435e-38f,
                           1e-45f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float value : cases) {
        EXPECT_EQ(engine::ShortestFloatText(value), LibraryText(value)) << LibraryText(value);
    }
}

TEST(StdCompatTest, ShortestTextMatchesTheLibraryOnAnyBitPattern) {
    engine::RandomStream stream(3);
    for (int i = 0; i < 20000; ++i) {
        // Negative ints wrap to patterns with the sign bit set, so -1 becomes 0xFFFFFFFF, which is
        // a NaN.
        auto bits = static_cast<uint32_t>(
            stream.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        float value = engine::BitCast<float>(bits);
        // Only a NaN differs from itself; those patterns are left out of the comparison.
        if (value != value) {
            continue;
        }
        ASSERT_EQ(engine::ShortestFloatText(value), LibraryText(value)) << "bits " << bits;
    }
}

TEST(StdCompatTest, TextThatDoesNotFitIsRefused) {
    char buffer[4];
    // The text "123.456" takes seven characters and the buffer holds four.
    auto result = engine::FloatToChars(buffer, buffer + sizeof buffer, 123.456f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    auto general = engine::FloatToChars(buffer, buffer + sizeof buffer, 123.456f, 7);
    EXPECT_EQ(general.ec, std::errc::value_too_large);
}

} // namespace
