#include "engine/core/Random.h"

#include <limits>

namespace engine {

RandomStream& Random::Stream() {
    static RandomStream stream(12345u);
    return stream;
}

float RandomStream::Range(float min, float max) {
    if (!(max > min)) {
        return min;
    }
    // 24 random bits over [0, 1] inclusive of both ends.
    uint32_t bits = _generator() >> 8;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

int RandomStream::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Draws past the last whole multiple of the span are thrown away, so every value is equally likely.
    const uint32_t limit = std::numeric_limits<uint32_t>::max() - std::numeric_limits<uint32_t>::max() % span;
    uint32_t draw = _generator();
    while (draw >= limit) {
        draw = _generator();
    }
    return static_cast<int>(static_cast<int64_t>(min) + draw % span);
}

bool RandomStream::Chance(float probability) {
    // 24 bits below the probability: 0 is never true, 1 always.
    return static_cast<float>(_generator() >> 8) < probability * static_cast<float>(1u << 24);
}

} // namespace engine
