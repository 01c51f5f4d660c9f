#pragma once
// The game's random numbers: one seeded generator, so a seed replays a whole run.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint32_t seed);
    // Uniform in [min, max], both included.
    static float Range(float min, float max);
    // Uniform in [min, max), max excluded; min when the range is empty.
    static int Range(int min, int maxExclusive);
    static std::mt19937& Generator();
};

} // namespace engine
