/*
 * Hashes lattice points to fixed values and blends the four around a position, wrapping lattice
 * coordinates so the pattern repeats.
 */
#include "Noise.h"

#include <cmath>

namespace skins {
namespace {

int Wrap(int v, int period) {
    int r = v % period;
    // The % operator keeps the sign, so -1 with period 32 must become 31.
    return r < 0 ? r + period : r;
}

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

} // namespace

float Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // A float holds 24 bits exactly, so the result cannot round up to 1.
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

float TiledNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = Smooth(x - static_cast<float>(ix)), fy = Smooth(y - static_cast<float>(iy));
    auto at = [&](int dx, int dy) { return Hash(Wrap(ix + dx, periodX), Wrap(iy + dy, periodY), seed); };
    float bottom = at(0, 0) + (at(1, 0) - at(0, 0)) * fx;
    float top = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
    return bottom + (top - bottom) * fy;
}

} // namespace skins
