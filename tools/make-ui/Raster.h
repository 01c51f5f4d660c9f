#pragma once
// A drawing surface for the UI sprites, y up like engine textures, painted shape over shape.

#include "Shape.h"

#include "engine/core/Texture.h"

#include <functional>
#include <vector>

namespace ui_art {

using engine::Color;

// The colour at a point inside a shape.
using Paint = std::function<Color(Vec2)>;

class Raster {
public:
    Raster(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Paints inside `shape`; the edge fades over `softness` pixels, 1 being a crisp antialiased edge.
    void Fill(const Shape& shape, const Paint& paint, float softness = 1);
    void Fill(const Shape& shape, Color colour, float softness = 1);
    // Clears what lies inside `shape`, with the same soft edge, so a detail can be cut out of what is
    // painted.
    void Cut(const Shape& shape, float softness = 1);
    // Pixels nothing covers keep a white colour at zero alpha, so filtering at the edge of a tinted sprite
    // never pulls in a dark fringe.
    engine::Texture ToTexture() const;

private:
    Color& At(int x, int y);
    int _width, _height;
    // Premultiplied by alpha, which makes painting one shape over another a single formula.
    std::vector<Color> _pixels;
};

} // namespace ui_art
