/*
 * Paints distance-field shapes onto a square of float pixels. Fill turns the distance at each
 * pixel centre into edge coverage, asks the brush for a colour and blends it over what is already
 * there, so the order of calls is the stacking order. ToTexture divides the alpha back out once
 * painting is done.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace skins {
namespace {

// Takes the slope of the distance across one pixel on each axis, at the price of four more
// distance calls.
Vec2 Normal(const Sdf& shape, Vec2 p) {
    constexpr float Step = 0.5f;
    return Vec2{shape.Distance(p + Vec2{Step, 0}) - shape.Distance(p - Vec2{Step, 0}),
                shape.Distance(p + Vec2{0, Step}) - shape.Distance(p - Vec2{0, Step})}
        .Normalized();
}

} // namespace

Canvas::Canvas(int size)
    : _size(size), _pixels(static_cast<size_t>(size) * static_cast<size_t>(size), {0, 0, 0, 0}) {}

void Canvas::Fill(const Sdf& shape, const Brush& brush, float softness) {
    // Widened by the softness because the fade extends past the edge, then limited to the canvas;
    // a shape wholly outside leaves the loops empty.
    int x0 = std::max(0, static_cast<int>(std::floor(shape.Min.x - softness)));
    int y0 = std::max(0, static_cast<int>(std::floor(shape.Min.y - softness)));
    int x1 = std::min(_size - 1, static_cast<int>(std::ceil(shape.Max.x + softness)));
    int y1 = std::min(_size - 1, static_cast<int>(std::ceil(shape.Max.y + softness)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float d = shape.Distance(p);
            // With softness 1, coverage is 1 at half a pixel inside, 0.5 on the edge and 0 at half
            // a pixel outside. Softness must be above zero.
            float coverage = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
            if (coverage <= 0) {
                continue;
            }
            Color c = brush.Colour(p, d, d > -brush.Bevel ? Normal(shape, p) : Vec2{});
            float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
            Color& dst =
                _pixels[static_cast<size_t>(y) * static_cast<size_t>(_size) + static_cast<size_t>(x)];
            dst = {std::clamp(c.r, 0.0f, 1.0f) * a + dst.r * (1 - a),
                   std::clamp(c.g, 0.0f, 1.0f) * a + dst.g * (1 - a),
                   std::clamp(c.b, 0.0f, 1.0f) * a + dst.b * (1 - a), a + dst.a * (1 - a)};
        }
    }
}

void Canvas::Fill(const Sdf& shape, Color colour, float softness) {
    Fill(shape, Brush{[colour](Vec2, float, Vec2) { return colour; }}, softness);
}

engine::Texture Canvas::ToTexture() const {
    engine::Texture texture(_size, _size, {});
    for (int y = 0; y < _size; ++y) {
        for (int x = 0; x < _size; ++x) {
            Color c = _pixels[static_cast<size_t>(y) * static_cast<size_t>(_size) + static_cast<size_t>(x)];
            // Pixels no shape touched stay exactly transparent.
            texture.SetPixel(x, y, c.a > 0 ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Color{0, 0, 0, 0});
        }
    }
    return texture;
}

} // namespace skins
