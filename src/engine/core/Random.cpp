#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(12345u);
    return generator;
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

float Random::Range(float min, float max) {
    if (!(max > min)) {
        return min;
    }
    // 24 random bits over [0, 1] inclusive of both ends.
    uint32_t bits = Generator()() >> 8;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Generator());
}

} // namespace engine
