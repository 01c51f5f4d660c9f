/*
 * Computes each surface texture as a pure function of the pixel position, so repeated runs give
 * the same image. Paint walks the pixels and calls a texture's own lambda, which finds the pixel's
 * place in the pattern and shades it with noise and bevel factors. The tiling rests on pattern
 * sizes that divide the side and on noise periods equal to side over cell size, so these numbers
 * must change together.
 */
#include "LevelTextures.h"

#include "Noise.h"

#include <cmath>
#include <cstdlib>

namespace skins {
namespace {

using engine::Color;

// Factors above 1 brighten without any clamping, and alpha is set to 1 whatever it was.
Color Scaled(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, 1};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

template <class PixelColour>
engine::Texture Paint(int width, int height, PixelColour colour) {
    engine::Texture texture(width, height, {});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture.SetPixel(x, y, colour(x, y));
        }
    }
    return texture;
}

float Fx(int v) {
    return static_cast<float>(v);
}

} // namespace

engine::Texture MakeBeltTexture() {
    constexpr int Width = 128, Height = 512, Pitch = 64, Edge = 8;
    constexpr Color Rubber{0.19f, 0.2f, 0.23f}, Cleat{0.33f, 0.35f, 0.39f}, Steel{0.62f, 0.64f, 0.68f};
    return Paint(Width, Height, [&](int x, int y) {
        float grain = 0.9f + 0.2f * TiledNoise(Fx(x) / 4, Fx(y) / 4, Width / 4, Height / 4, 11);
        if (x < Edge || x >= Width - Edge) {
            // Steel edge strips with a bolt every half cleat.
            int bx = x < Edge ? x : Width - 1 - x, by = y % (Pitch / 2);
            float bolt = std::hypot(Fx(bx) - 3.5f, Fx(by) - 16) < 2.5f ? 0.7f : 1.0f;
            float rim = bx == 0 || bx == Edge - 1 ? 0.6f : 1.0f;
            return Scaled(Steel, grain * bolt * rim);
        }
        // Chevron cleats pointing along +v: each row of the cleat is shifted by the distance from the middle.
        int shift = std::abs(2 * x - Width + 1) / 5;
        // The remainder is made non-negative because y can be smaller than the shift: y = 0 with
        // shift 22 gives -22, then 42. The height holds exactly eight pitches, so cleats meet
        // across the seam.
        int v = ((y - shift) % Pitch + Pitch) % Pitch;
        constexpr int CleatHeight = 12;
        if (v < CleatHeight) {
            float bevel = v == CleatHeight - 1 ? 1.35f : (v == 0 ? 0.6f : 1.0f);
            return Scaled(Cleat, grain * bevel);
        }
        // The cleat's shadow falls on the rubber just below it.
        float shadow = v >= Pitch - 3 ? 0.7f : 1.0f;
        return Scaled(Rubber, grain * shadow);
    });
}

engine::Texture MakeMetalTexture() {
    constexpr int Side = 256;
    return Paint(Side, Side, [](int x, int y) {
        float fx = Fx(x), fy = Fx(y);
        // Stretched along x, fine across: the look of a surface brushed in one direction.
        float streaks = 0.5f * TiledNoise(fx / 32, fy / 2, Side / 32, Side / 2, 21) +
                        0.3f * TiledNoise(fx / 16, fy, Side / 16, Side, 22) +
                        0.2f * TiledNoise(fx / 64, fy / 8, Side / 64, Side / 8, 23);
        float speck = (Hash(x, y, 24) - 0.5f) * 0.04f;
        // The streak weights add up to 1, so taking off 0.5 centres them, and brightness stays
        // within about 0.17 of 0.86.
        float v = 0.86f + (streaks - 0.5f) * 0.3f + speck;
        return Color{v * 0.97f, v * 0.98f, v * 1.02f, 1};
    });
}

engine::Texture MakeWallTexture() {
    constexpr int Side = 256, Row = 32, Brick = 64, Mortar = 3;
    constexpr Color Slate{0.36f, 0.42f, 0.56f}, Joint{0.25f, 0.28f, 0.38f};
    return Paint(Side, Side, [&](int x, int y) {
        int row = y / Row;
        // Odd rows move by half a brick. Wrapping at the side keeps a brick that crosses the edge
        // in one tone: in row 1, x = 240 and x = 0 both land in column 0.
        int shifted = (x + (row % 2) * Brick / 2) % Side;
        int column = shifted / Brick;
        int bx = shifted % Brick, by = y % Row;
        float grain = 0.92f + 0.16f * TiledNoise(Fx(x) / 8, Fx(y) / 8, Side / 8, Side / 8, 31);
        // Mortar lies only on the low sides of a cell; the neighbouring cells supply the other two
        // joints.
        if (bx < Mortar || by < Mortar) {
            return Scaled(Joint, grain);
        }
        float tone = 0.88f + 0.24f * Hash(column, row, 32);
        float bevel = by >= Row - 2 ? 1.18f : (by < Mortar + 2 ? 0.82f : 1.0f);
        return Scaled(Slate, grain * tone * bevel);
    });
}

engine::Texture MakeFloorTexture() {
    constexpr int Side = 256, Plank = 32;
    constexpr Color Oak{0.66f, 0.45f, 0.27f}, Dark{0.42f, 0.27f, 0.15f};
    return Paint(Side, Side, [&](int x, int y) {
        int row = y / Plank, py = y % Plank;
        // Each row of planks has one joint across it, at its own place.
        int joint = static_cast<int>(Hash(row, 0, 41) * Side);
        // Distance from the joint, wrapped round the texture: joint 200 and x = 10 give -190, then
        // 66.
        int px = ((x - joint) % Side + Side) % Side;
        if (py < 2 || px < 2) {
            return Scaled(Dark, 0.8f);
        }
        int board = px < Side / 2 ? 0 : 1;
        float tone = 0.88f + 0.2f * Hash(row, board, 42);
        // The extra seven lattice cells per row keep the grain from running on from one plank into
        // the next.
        float rings = TiledNoise(Fx(x) / 64, Fx(y) / 4 + Fx(row) * 7, Side / 64, Side / 4, 43);
        float fine = TiledNoise(Fx(x) / 8, Fx(y), Side / 8, Side, 44);
        Color wood = Mix(Oak, Dark, 0.45f * rings + 0.15f * fine);
        float bevel = py == Plank - 1 ? 1.15f : 1.0f;
        return Scaled(wood, tone * bevel);
    });
}

} // namespace skins
