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

struct Brush {
    Colouring Colour;
    // How far inside the edge the normal matters; deeper pixels get a zero normal, which saves working it
    // out.
    float Bevel = 0;
};

class Canvas {
public:
    explicit Canvas(int size);
    int Size() const { return _size; }
    // Paints `brush` inside `shape`; the edge fades over `softness` pixels (1 gives a crisp antialiased
    // edge).
    void Fill(const Sdf& shape, const Brush& brush, float softness = 1);
    void Fill(const Sdf& shape, Color colour, float softness = 1);
    engine::Texture ToTexture() const;

private:
    int _size;
    // Premultiplied by alpha, which makes painting one shape over another a single formula.
    std::vector<Color> _pixels;
};

} // namespace skins
