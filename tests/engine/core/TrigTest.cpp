// The engine's sine and cosine feed the simulation, so they must give the same numbers on every platform.
// A result that is the float nearest to the true value is the same everywhere; the true value comes from
// the C library's long double functions, which carry some ten more bits than the float needs.

#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

float NearestSin(float x) {
    return static_cast<float>(std::sin(static_cast<long double>(x)));
}

float NearestCos(float x) {
    return static_cast<float>(std::cos(static_cast<long double>(x)));
}

// Every 4099th float of each sign up to 2^21 radians (some 600,000 angles): small ones, the quarter
// turns where the reduction hands over from one series to the other, and angles of many turns.
TEST(TrigTest, SineAndCosineAreTheNearestFloatUpToTwoMillionRadians) {
    int wrong = 0;
    for (uint32_t bits = 0; bits < 0x4a000000u; bits += 4099) {
        for (uint32_t sign : {0u, 0x80000000u}) {
            float x = FromBits(bits | sign);
            if (engine::Sin(x) != NearestSin(x) || engine::Cos(x) != NearestCos(x)) {
                EXPECT_LT(++wrong, 5) << "at " << x << ": sin " << engine::Sin(x) << " for " << NearestSin(x)
                                      << ", cos " << engine::Cos(x) << " for " << NearestCos(x);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The float nearest to pi misses it by 8.7e-8 radians: the sine there is that miss, not zero.
TEST(TrigTest, QuarterTurnsAndTinyAngles) {
    struct Case {
        float x, sin, cos;
    };
    const float halfPi = engine::Pi / 2;
    for (const Case& c : {Case{0, 0, 1}, Case{halfPi, 1, -4.37113883e-8f}, Case{-halfPi, -1, -4.37113883e-8f},
                          Case{engine::Pi, -8.74227766e-8f, -1}, Case{1e-30f, 1e-30f, 1}}) {
        EXPECT_EQ(engine::Sin(c.x), c.sin) << "sin " << c.x;
        EXPECT_EQ(engine::Cos(c.x), c.cos) << "cos " << c.x;
    }
}

TEST(TrigTest, HugeAnglesStayOnTheCircleAndNonNumbersGiveNonNumbers) {
    for (float x :
         {3e9f, -7.5e20f, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()}) {
        float s = engine::Sin(x), c = engine::Cos(x);
        EXPECT_TRUE(std::abs(s) <= 1 && std::abs(c) <= 1) << x << ": " << s << ", " << c;
        EXPECT_NEAR(s * s + c * c, 1, 1e-5f) << x;
    }
    for (float x : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(engine::Sin(x)) && std::isnan(engine::Cos(x))) << x;
    }
}

} // namespace
