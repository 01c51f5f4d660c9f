#pragma once
// Repeatable pseudo-random patterns, so every build writes the same pixels.

#include <cstdint>

namespace skins {

// A value in [0, 1) that depends only on its arguments.
float Hash(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1) on a lattice that repeats every `periodX` by `periodY` cells, so a texture
// made from it tiles when its side is a whole number of periods.
float TiledNoise(float x, float y, int periodX, int periodY, uint32_t seed);

} // namespace skins
