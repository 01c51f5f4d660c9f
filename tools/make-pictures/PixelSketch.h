#pragma once
// An 80 x 80 cell drawing of one mission picture. The game turns every opaque cell into one cube, so the
// sketch works in cells and only becomes pixels when it is rendered.

#include "Shape.h"

#include "engine/core/Texture.h"

#include <cstdint>
#include <vector>

namespace pictures {

struct Rgb {
    uint8_t R = 0, G = 0, B = 0;
};

// How a painted shape looks once the sketch is finished.
struct Ink {
    Rgb Colour;
    // A dark line where the shape meets the shapes painted before it.
    bool Outline = true;
    // A darker rim on the lower right and a lighter one on the upper left, light coming from the upper left.
    bool Shade = true;
    // A dark line where the shape meets the background.
    bool Rim = true;
};

// Small details (eyes, shines, freckles) read better without an outline or shading of their own.
inline Ink Flat(Rgb colour) {
    return {colour, false, false, true};
}

// Loose sparkles and bubbles are too thin for any dark line: they would turn into dark specks.
inline Ink Glow(Rgb colour) {
    return {colour, false, false, false};
}

class PixelSketch {
public:
    static constexpr int Size = 80;

    // Designs are drawn in grid units; this puts design point `centre` at the middle of the grid and enlarges
    // it by `zoom`, so a subject can be sized to its mission without redrawing it. Call before painting.
    void Frame(Vec2 centre, float zoom);
    // Later paint covers earlier paint.
    void Paint(const Shape& shape, Ink ink);
    // Makes the cells transparent again, for holes.
    void Erase(const Shape& shape);
    int OpaqueCells() const;
    // Each cell becomes a square block of `cellPixels` pixels; the background stays fully transparent.
    engine::Texture Render(int cellPixels) const;

private:
    struct Cell {
        int Part = -1;
        Ink Look;
    };
    Vec2 DesignPoint(int x, int y) const;
    const Cell* At(int x, int y) const;
    bool Opaque(int x, int y) const;
    // Whether part `part` covers the opaque cell (x, y), even where later paint hides it.
    bool Covers(int part, int x, int y) const;
    bool OnSilhouette(int x, int y) const;
    bool OnInnerEdge(int x, int y) const;
    Rgb Finished(int x, int y) const;

    std::vector<Cell> _cells = std::vector<Cell>(Size * Size);
    std::vector<Shape> _parts;
    Vec2 _centre{Size * 0.5f, Size * 0.5f};
    float _zoom = 1;
};

} // namespace pictures
