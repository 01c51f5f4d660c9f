/*
 * Turns painted shapes into a finished cell picture. Paint stores each shape as a numbered part
 * and stamps that number and its ink on the cells it covers. Lines and shading wait until Render,
 * because they depend on which neighbours end up opaque and which part owns them. Part numbers are
 * indices into _parts, so stored shapes must never be removed or reordered. Painting and rendering
 * both map cells through DesignPoint, so the frame has to stay the same from the first Paint to
 * Render.
 */
#include "PixelSketch.h"

#include <algorithm>

namespace pictures {
namespace {

uint8_t Channel(float v) {
    // Clamping comes first because converting an out-of-range float is undefined; the added half
    // rounds to nearest, and 255.5 still truncates to 255.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// Each tone leans a little towards violet in the dark and towards warm white in the light, which keeps the
// shaded cubes from looking muddy.
Rgb Mix(Rgb a, Rgb b, float t) {
    // The channels are promoted to int before the subtraction, so a negative difference does not
    // wrap. Red 222 mixed 0.28 towards 60 gives 176.64, stored as 177.
    return {Channel(a.R + (b.R - a.R) * t), Channel(a.G + (b.G - a.G) * t), Channel(a.B + (b.B - a.B) * t)};
}
Rgb OutlineTone(Rgb c) {
    return Mix(c, Rgb{30, 14, 40}, 0.72f);
}
Rgb ShadowTone(Rgb c) {
    return Mix(c, Rgb{60, 30, 90}, 0.28f);
}
Rgb LightTone(Rgb c) {
    return Mix(c, Rgb{255, 250, 235}, 0.36f);
}

// Counted in cells along the diagonal, not in design units, so zoom does not change the width of
// the bands.
constexpr int ShadowDepth = 3;
constexpr int LightDepth = 2;

} // namespace

void PixelSketch::Frame(Vec2 centre, float zoom) {
    _centre = centre;
    _zoom = zoom;
}

// Maps the centre of a cell back to design space. With centre (40, 43) and zoom 1.1, cell (0, 0)
// samples about (4.1, 7.1). The zoom must not be zero.
Vec2 PixelSketch::DesignPoint(int x, int y) const {
    Vec2 cell{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    return _centre + (cell - Vec2{Size * 0.5f, Size * 0.5f}) / _zoom;
}

void PixelSketch::Paint(const Shape& shape, Ink ink) {
    // Taken before the push, so it equals the index the shape is about to get.
    int part = static_cast<int>(_parts.size());
    _parts.push_back(shape);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            if (shape.Contains(DesignPoint(x, y))) {
                _cells[static_cast<size_t>(y * Size + x)] = {part, ink};
            }
        }
    }
}

void PixelSketch::Erase(const Shape& shape) {
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            if (shape.Contains(DesignPoint(x, y))) {
                // The old ink can stay, since a negative part makes the cell count as background.
                _cells[static_cast<size_t>(y * Size + x)].Part = -1;
            }
        }
    }
}

int PixelSketch::OpaqueCells() const {
    return static_cast<int>(
        std::count_if(_cells.begin(), _cells.end(), [](const Cell& c) { return c.Part >= 0; }));
}

// Returns null off the grid, which lets neighbour tests step over the border. Callers that
// dereference the result directly must pass a cell on the grid.
const PixelSketch::Cell* PixelSketch::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Size || y >= Size) {
        return nullptr;
    }
    return &_cells[static_cast<size_t>(y * Size + x)];
}

bool PixelSketch::Opaque(int x, int y) const {
    const Cell* c = At(x, y);
    return c && c->Part >= 0;
}

// Asks the stored shape, not the cell's owner, so an eye painted on a face does not cause shading
// around itself in the face.
bool PixelSketch::Covers(int part, int x, int y) const {
    return Opaque(x, y) && _parts[static_cast<size_t>(part)].Contains(DesignPoint(x, y));
}

bool PixelSketch::OnSilhouette(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // Cells off the grid are not opaque, so a shape cut off by the border gets its rim
            // there too.
            if (!Opaque(x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
}

bool PixelSketch::OnInnerEdge(int x, int y) const {
    const Cell& cell = *At(x, y);
    constexpr int Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : Steps) {
        const Cell* n = At(x + step[0], y + step[1]);
        // Only the later of two touching parts draws the line, so it stays one cell wide.
        if (n && n->Part >= 0 && n->Part < cell.Part && !Covers(cell.Part, x + step[0], y + step[1])) {
            return true;
        }
    }
    return false;
}

Rgb PixelSketch::Finished(int x, int y) const {
    const Cell& cell = *At(x, y);
    Rgb base = cell.Look.Colour;
    if ((cell.Look.Rim && OnSilhouette(x, y)) || (cell.Look.Outline && OnInnerEdge(x, y))) {
        return OutlineTone(base);
    }
    if (!cell.Look.Shade) {
        return base;
    }
    // Shadow is tested before light, so a cell close to both edges of a narrow part turns dark.
    for (int d = 1; d <= ShadowDepth; ++d) {
        if (!Covers(cell.Part, x + d, y - d)) {
            return ShadowTone(base);
        }
    }
    for (int d = 1; d <= LightDepth; ++d) {
        if (!Covers(cell.Part, x - d, y + d)) {
            return LightTone(base);
        }
    }
    return base;
}

engine::Texture PixelSketch::Render(int cellPixels) const {
    int side = Size * cellPixels;
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 0);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            if (!Opaque(x, y)) {
                continue;
            }
            Rgb c = Finished(x, y);
            for (int py = y * cellPixels; py < (y + 1) * cellPixels; ++py) {
                for (int px = x * cellPixels; px < (x + 1) * cellPixels; ++px) {
                    uint8_t* p = &rgba[(static_cast<size_t>(py) * static_cast<size_t>(side) +
                                        static_cast<size_t>(px)) *
                                       4];
                    p[0] = c.R;
                    p[1] = c.G;
                    p[2] = c.B;
                    p[3] = 255;
                }
            }
        }
    }
    return engine::Texture(side, side, std::move(rgba));
}

} // namespace pictures
