// Missions 5 to 8: pictures with a few parts each, filling more of the grid.

#include "Details.h"
#include "PictureDesigns.h"

#include <cmath>

namespace pictures {
namespace {

// Paints a pane, then a cross of two bars through its middle as one shape. The bars are 1.2 wide
// so that they catch two cell columns at zoom 1: for x from 19 to 29 the middle is 24, and 23.4 to
// 24.6 holds the cell centres 23.5 and 24.5. They come second because they have to cover the glass
// and its outline.
void Window(PixelSketch& s, Vec2 lowerLeft, Vec2 upperRight) {
    constexpr Rgb Glass{110, 200, 255}, Frame{250, 244, 230};
    s.Paint(Box(lowerLeft, upperRight), {Glass});
    Vec2 mid = (lowerLeft + upperRight) * 0.5f;
    s.Paint(Box({mid.x - 0.6f, lowerLeft.y}, {mid.x + 0.6f, upperRight.y}) |
                Box({lowerLeft.x, mid.y - 0.6f}, {upperRight.x, mid.y + 0.6f}),
            Flat(Frame));
}

} // namespace

void DrawApple(PixelSketch& s) {
    constexpr Rgb Red{222, 44, 44}, Brown{128, 78, 40}, Green{92, 190, 64}, Vein{60, 140, 48},
        Shine{255, 196, 186};
    // At zoom 1.1 the 80 cells span about 72.7 design units, here x from 3.6 to 76.4; anything
    // drawn beyond that is cut off.
    s.Frame({40, 43}, 1.1f);
    s.Paint(Segment({40, 52}, {43, 68}, 3.5f), {Brown});
    s.Paint(Ellipse({51, 64}, 8, 4, 25), {Green});
    s.Paint(Segment({45, 61}, {56, 66.5f}, 1.2f), Flat(Vein));
    // Both lobes go down in one call, so they form a single part and no outline runs between them.
    // Painted after the stem, they hide its lower end: at x = 40 the body reaches up to about y =
    // 53.9, above the stem's start at 52.
    s.Paint(Circle({31, 36}, 20) | Circle({49, 36}, 20), {Red});
    s.Paint(Ellipse({25, 44}, 3, 6, -30), Flat(Shine));
    s.Paint(Circle({29, 51}, 1.5f), Flat(White));
}

void DrawFlower(PixelSketch& s) {
    constexpr Rgb Petal{255, 120, 180}, Centre{255, 206, 50}, Seed{200, 120, 30}, Stem{70, 170, 60},
        Pot{214, 110, 60}, Rim{236, 140, 80};
    s.Frame({40, 39}, 1.05f);
    s.Paint(Segment({40, 18}, {40, 46}, 4), {Stem});
    s.Paint(Ellipse({30, 32}, 9, 4, 30), {Stem});
    s.Paint(Ellipse({50, 28}, 9, 4, -30), {Stem});
    // Petal centres are 14 apart and each radius is 10, so neighbours overlap. Each petal is its
    // own part and draws a line over the earlier ones; the first lies under both its neighbours.
    for (int k = 0; k < 6; ++k) {
        float a = engine::Pi / 2 + static_cast<float>(k) * engine::Pi / 3;
        s.Paint(Circle(Vec2{40, 54} + Vec2{std::cos(a), std::sin(a)} * 14, 10), {Petal});
    }
    // Covers the gap of about 5 units that the petals leave around the middle, and the top of the
    // stem.
    s.Paint(Circle({40, 54}, 9), {Centre});
    for (Vec2 d : {Vec2{-3, 2}, Vec2{2, 4}, Vec2{3, -2}, Vec2{-2, -3}, Vec2{0, 0}}) {
        s.Paint(Circle(Vec2{40, 54} + d, 0.9f), Flat(Seed));
    }
    s.Paint(Polygon({{25, 16}, {55, 16}, {51, 1}, {29, 1}}), {Pot});
    s.Paint(Box({22, 13}, {58, 20}), {Rim});
}

void DrawCat(PixelSketch& s) {
    constexpr Rgb Fur{255, 160, 60}, Stripe{214, 104, 30}, Pink{255, 150, 170}, Muzzle{255, 244, 226},
        Iris{120, 210, 90};
    s.Frame({40, 42}, 1.05f);
    // Both lower corners of each ear lie inside the head ellipse, so the head has to be painted
    // after the ears to hide the joins.
    s.Paint(Polygon({{12, 46}, {17, 76}, {38, 60}}), {Fur});
    s.Paint(Polygon({{68, 46}, {63, 76}, {42, 60}}), {Fur});
    s.Paint(Polygon({{17, 53}, {19, 70}, {31, 61}}), {Pink, false, true});
    s.Paint(Polygon({{63, 53}, {61, 70}, {49, 61}}), {Pink, false, true});
    s.Paint(Ellipse({40, 38}, 30, 25), {Fur});
    s.Paint(Polygon({{36, 63}, {44, 63}, {40, 53}}) | Polygon({{28, 61}, {33, 61}, {31, 55}}) |
                Polygon({{47, 61}, {52, 61}, {49, 55}}),
            Flat(Stripe));
    s.Paint(Ellipse({34, 27}, 8, 6.5f) | Ellipse({46, 27}, 8, 6.5f), {Muzzle});
    for (float x : {29.0f, 51.0f}) {
        s.Paint(Ellipse({x, 42}, 5, 6), {Iris, true, false});
        s.Paint(Ellipse({x, 42}, 1.4f, 5), Flat(Dark));
        // Shifted to the left in both eyes instead of mirrored, to agree with light from the upper
        // left.
        s.Paint(Circle({x - 1.8f, 44.5f}, 1.2f), Flat(White));
    }
    s.Paint(Polygon({{36.5f, 34}, {43.5f, 34}, {40, 30}}), {Pink, true, false});
    s.Paint(Segment({40, 30}, {40, 27}, 1) | Segment({40, 27}, {36, 25}, 1) | Segment({40, 27}, {44, 25}, 1),
            Flat(Dark));
    // Mirrors the whiskers about x = 40: side -1 runs from x = 24 to 4, side 1 from 56 to 76.
    for (float side : {-1.0f, 1.0f}) {
        s.Paint(Segment({40 + side * 16, 30}, {40 + side * 36, 34}, 1.1f) |
                    Segment({40 + side * 16, 27}, {40 + side * 36, 24}, 1.1f),
                Flat(Dark));
    }
}

void DrawHouse(PixelSketch& s) {
    constexpr Rgb Cream{255, 226, 160}, Roof{214, 60, 48}, Stone{150, 150, 168}, Wood{150, 90, 48},
        Grass{90, 196, 70}, Smoke{226, 230, 240}, Glass{110, 200, 255}, Knob{255, 210, 80};
    s.Paint(Circle({60, 72}, 3.5f) | Circle({66, 75}, 2.5f), {Smoke});
    // The foot at y = 48 lies below the roof slope, which passes from about 59 to 52.6 across this
    // width, so the roof painted later cuts the chimney off at a slant.
    s.Paint(Box({51, 48}, {59, 67}), {Stone});
    s.Paint(Box({15, 12}, {65, 44}), {Cream});
    s.Paint(Polygon({{8, 42}, {40, 68}, {72, 42}}), {Roof});
    s.Paint(Circle({40, 52}, 4.5f), {Glass});
    s.Paint(RoundBox({33, 12}, {47, 34}, 3), {Wood});
    s.Paint(Circle({44, 22}, 1.2f), Flat(Knob));
    Window(s, {19, 21}, {29, 33});
    Window(s, {51, 21}, {61, 33});
    // Goes last because the walls and door start at y = 12, and the grass up to 13 hides their
    // lower edges.
    s.Paint(RoundBox({4, 3}, {76, 13}, 3), {Grass});
}

} // namespace pictures
