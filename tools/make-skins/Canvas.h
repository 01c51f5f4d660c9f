#pragma once
// A square RGBA drawing surface for icons, y up like engine textures, painted shape over shape.

#include "Sdf.h"

#include "engine/core/Texture.h"

#include <functional>
#include <vector>

namespace skins {

using engine::Color;

// The colour of a shape at a point, given how far inside it is (negative) and the shape's outward normal
// there.
using Colouring = std::function<Color(Vec2 point, float distance, Vec2 normal)>;

class Canvas {
public:
    explicit Canvas(int size);
    int Size() const { return _size; }
    // Paints `colouring` inside `shape`; the edge fades over `softness` pixels (1 gives a crisp antialiased
    // edge).
    void Fill(const Sdf& shape, const Colouring& colouring, float softness = 1);
    void Fill(const Sdf& shape, Color colour, float softness = 1);
    engine::Texture ToTexture() const;

private:
    int _size;
    // Premultiplied by alpha, which makes painting one shape over another a single formula.
    std::vector<Color> _pixels;
};

} // namespace skins
