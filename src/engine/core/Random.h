#pragma once
// The game's random numbers: one seeded generator, so a seed replays a whole run.
//
// Numbers are mapped to ranges by our own arithmetic, never by the standard library's distributions: those
// differ between standard libraries (libstdc++ on the desktop, libc++ in the browser and on phones), and the
// same seed would play a different game on each. std::mt19937 itself is the same everywhere.

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace engine {

// A seeded generator with the game's range mapping, for code that keeps a sequence of its own.
class RandomStream {
public:
    explicit RandomStream(uint32_t seed) : _generator(seed) {}
    void Seed(uint32_t seed) { _generator.seed(seed); }
    // Uniform in [min, max], both included.
    float Range(float min, float max);
    // Uniform in [min, max), max excluded; min when the range is empty.
    int Range(int min, int maxExclusive);
    // True with the given probability (0 never, 1 always).
    bool Chance(float probability);
    // Puts the items in a random order (Fisher-Yates; std::shuffle's order differs between libraries too).
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<size_t>(Range(0, static_cast<int>(i)))]);
        }
    }

private:
    std::mt19937 _generator;
};

// The game's shared stream.
class Random {
public:
    static void Seed(uint32_t seed) { Stream().Seed(seed); }
    static float Range(float min, float max) { return Stream().Range(min, max); }
    static int Range(int min, int maxExclusive) { return Stream().Range(min, maxExclusive); }
    static RandomStream& Stream();
};

} // namespace engine
