/*
 * Paints shapes pixel by pixel, turning each signed distance into a coverage from 0 to 1 that
 * scales what a fill adds or a cut removes. Both work on premultiplied pixels and their order
 * matters: a later fill lies over earlier ones, and a cut touches only what is already painted.
 * ToTexture divides the alpha back out and leaves the raster as it was.
 */
#include "Raster.h"

#include <algorithm>

namespace ui_art {
namespace {

// The fade is centred on the edge: at softness 1, distance 0 gives 0.5, a quarter pixel inside
// gives 0.75 and half a pixel outside gives 0. The softness divides, so it must be above zero.
float Coverage(const Shape& shape, Vec2 p, float softness) {
    return std::clamp(0.5f - shape.Distance(p) / softness, 0.0f, 1.0f);
}

Vec2 PixelCentre(int x, int y) {
    return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

} // namespace

Raster::Raster(int width, int height)
    : _width(width), _height(height),
      _pixels(static_cast<size_t>(width) * static_cast<size_t>(height), {0, 0, 0, 0}) {}

Color& Raster::At(int x, int y) {
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Raster::Fill(const Shape& shape, const Paint& paint, float softness) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            Vec2 p = PixelCentre(x, y);
            float coverage = Coverage(shape, p, softness);
            if (coverage <= 0) {
                continue;
            }
            Color c = paint(p);
            float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
            Color& dst = At(x, y);
            // White at a = 0.5 over opaque black gives 0.5 + 0 * 0.5 = 0.5, with alpha 0.5 + 1 *
            // 0.5 = 1.
            dst = {c.r * a + dst.r * (1 - a), c.g * a + dst.g * (1 - a), c.b * a + dst.b * (1 - a),
                   a + dst.a * (1 - a)};
        }
    }
}

void Raster::Fill(const Shape& shape, Color colour, float softness) {
    Fill(
        shape, [colour](Vec2) { return colour; }, softness);
}

void Raster::Cut(const Shape& shape, float softness) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            float keep = 1 - Coverage(shape, PixelCentre(x, y), softness);
            Color& dst = At(x, y);
            dst = {dst.r * keep, dst.g * keep, dst.b * keep, dst.a * keep};
        }
    }
}

engine::Texture Raster::ToTexture() const {
    engine::Texture texture(_width, _height, {});
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            Color c = _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
            texture.SetPixel(x, y, c.a > 0 ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Color{1, 1, 1, 0});
        }
    }
    return texture;
}

} // namespace ui_art
