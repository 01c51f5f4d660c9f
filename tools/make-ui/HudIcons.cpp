// Icons drawn on a 128-pixel square with about ten pixels of margin, so they sit the same in any frame.

#include "Raster.h"
#include "SpriteArt.h"

#include <algorithm>
#include <cmath>

namespace ui_art {
namespace {

constexpr Color White{1, 1, 1, 1};
constexpr int Size = 128;

// A gold coin with a rim, a stamped star and a shine; the one sprite that comes in colour.
SpriteArt Coin() {
    Raster r(Size, Size);
    r.Fill(Circle({64, 64}, 60), Color{0.80f, 0.50f, 0.08f, 1});
    r.Fill(Circle({64, 67}, 55), [](Vec2 p) {
        float t = std::clamp((p.y - 12) / 110, 0.0f, 1.0f);
        return Color{1.0f, 0.70f + 0.16f * t, 0.16f + 0.18f * t, 1};
    });
    r.Fill(Outline(Circle({64, 67}, 41), 3.5f), Color{0.88f, 0.58f, 0.10f, 1});
    r.Fill(Grown(Polygon(StarPoints({64, 65}, 24, 10, 5)), 2), Color{0.90f, 0.60f, 0.10f, 1});
    r.Fill(Capsule({36, 84}, {46, 98}, 5), Color{1, 1, 0.9f, 0.7f});
    return {"Coin", r.ToTexture(), std::nullopt};
}

// A jerrycan: a spout at the top left, a handle slot and the stamped cross.
Shape Fuel() {
    Shape body = RoundBox({68, 56}, {36, 46}, 12);
    Shape spout = Capsule({42, 100}, {30, 112}, 10);
    Shape can = Union(body, spout);
    can = Subtract(can, RoundBox({76, 90}, {15, 5}, 5));
    can = Subtract(can, Capsule({50, 28}, {86, 66}, 3.5f));
    return Subtract(can, Capsule({86, 28}, {50, 66}, 3.5f));
}

Shape Lock() {
    Shape shackle =
        Union({Arc({64, 72}, 25, 8, 0, 180), Capsule({39, 72}, {39, 60}, 8), Capsule({89, 72}, {89, 60}, 8)});
    Shape body = RoundBox({64, 42}, {42, 32}, 10);
    Shape keyhole = Union(Circle({64, 48}, 9), Capsule({64, 48}, {64, 28}, 5));
    return Union(shackle, Subtract(body, keyhole));
}

Shape Check() {
    return Union(Capsule({24, 66}, {52, 38}, 11), Capsule({52, 38}, {104, 94}, 11));
}

Shape Cross() {
    return Union(Capsule({32, 32}, {96, 96}, 11), Capsule({32, 96}, {96, 32}, 11));
}

Shape Gear() {
    std::vector<Shape> parts{Circle({64, 64}, 40)};
    for (int i = 0; i < 8; ++i) {
        parts.push_back(Rotated(RoundBox({64, 108}, {11, 12}, 4), {64, 64}, static_cast<float>(i) * 45));
    }
    return Subtract(Union(std::move(parts)), Circle({64, 64}, 17));
}

// A play sign cut out of a screen on its stand.
Shape Video() {
    Shape screen =
        Subtract(RoundBox({64, 70}, {54, 40}, 12), Grown(Polygon({{54, 52}, {54, 88}, {84, 70}}), 2));
    Shape stand = Union(Capsule({44, 14}, {84, 14}, 5), Capsule({64, 14}, {64, 30}, 5));
    return Union(screen, stand);
}

Shape StarIcon() {
    return Grown(Polygon(StarPoints({64, 61}, 54, 23, 5)), 4);
}

// Back: an arrow pointing left.
Shape Arrow() {
    return Union(
        {Capsule({34, 64}, {102, 64}, 10), Capsule({30, 64}, {62, 96}, 10), Capsule({30, 64}, {62, 32}, 10)});
}

Shape Up() {
    return Union({Capsule({64, 22}, {64, 100}, 12), Capsule({64, 104}, {32, 72}, 12),
                  Capsule({64, 104}, {96, 72}, 12)});
}

// A hand pointing up with its index finger, for the drag-to-steer hint.
Shape Hand() {
    Shape palm = RoundBox({68, 42}, {30, 30}, 14);
    Shape index = Capsule({50, 58}, {50, 112}, 10);
    Shape knuckles = Union(
        {Capsule({66, 62}, {66, 78}, 9), Capsule({82, 60}, {82, 74}, 9), Capsule({94, 54}, {94, 66}, 8)});
    Shape thumb = Capsule({40, 40}, {22, 64}, 9);
    return Union({palm, index, knuckles, thumb});
}

} // namespace

SpriteArt WhiteIcon(const char* name, const Shape& shape) {
    Raster r(Size, Size);
    r.Fill(shape, White);
    return {name, r.ToTexture(), std::nullopt};
}

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        float radius = i % 2 == 0 ? outer : inner;
        float a = (90 + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * engine::Deg2Rad;
        out.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return out;
}

std::vector<SpriteArt> MakeHudIcons() {
    std::vector<SpriteArt> out;
    out.push_back(Coin());
    out.push_back(WhiteIcon("Fuel", Fuel()));
    out.push_back(WhiteIcon("Lock", Lock()));
    out.push_back(WhiteIcon("Check", Check()));
    out.push_back(WhiteIcon("Cross", Cross()));
    out.push_back(WhiteIcon("Gear", Gear()));
    out.push_back(WhiteIcon("Video", Video()));
    out.push_back(WhiteIcon("Star", StarIcon()));
    out.push_back(WhiteIcon("Arrow", Arrow()));
    out.push_back(WhiteIcon("Up", Up()));
    out.push_back(WhiteIcon("Hand", Hand()));
    return out;
}

} // namespace ui_art
