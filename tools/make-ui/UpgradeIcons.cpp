// Icons of the upgrade cards, white on a 128-pixel square: what each upgrade changes on the machine.

#include "Raster.h"
#include "SpriteArt.h"

#include <cmath>

namespace ui_art {
namespace {

Vec2 Polar(float radius, float degrees) {
    float a = degrees * engine::Deg2Rad;
    return Vec2{64, 64} + Vec2{std::cos(a), std::sin(a)} * radius;
}

// A circular saw blade: twelve hooked teeth, a groove and the arbour hole. The saw's reach is the length.
Shape Saw() {
    std::vector<Vec2> rim;
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 30;
        rim.push_back(Polar(59, a));
        rim.push_back(Polar(45, a + 24));
    }
    Shape blade = Subtract(Polygon(rim), Outline(Circle({64, 64}, 30), 2.5f));
    return Subtract(blade, Circle({64, 64}, 12));
}

// Power.
Shape Bolt() {
    return Grown(Polygon({{62, 122}, {32, 58}, {58, 58}, {44, 6}, {98, 76}, {70, 76}, {94, 122}}), 2);
}

// Size: four arrows out to the corners.
Shape Expand() {
    std::vector<Shape> parts;
    for (Vec2 corner : {Vec2{18, 18}, Vec2{110, 18}, Vec2{18, 110}, Vec2{110, 110}}) {
        float sx = corner.x < 64 ? 1.0f : -1.0f, sy = corner.y < 64 ? 1.0f : -1.0f;
        parts.push_back(Capsule(corner, corner + Vec2{30 * sx, 30 * sy}, 7));
        parts.push_back(Capsule(corner, corner + Vec2{28 * sx, 0}, 7));
        parts.push_back(Capsule(corner, corner + Vec2{0, 28 * sy}, 7));
    }
    return Union(std::move(parts));
}

// The conveyor: a band round two rollers carrying a crate.
Shape Belt() {
    Shape band = Outline(RoundBox({64, 44}, {52, 24}, 24), 5);
    Shape rollers = Union(Circle({40, 44}, 11), Circle({88, 44}, 11));
    Shape crate = Subtract(RoundBox({64, 96}, {22, 20}, 4), RoundBox({64, 96}, {13, 3}, 2));
    return Union({band, rollers, crate});
}

// The fuel tank: a barrel with two hoops and a cap.
Shape Tank() {
    Shape barrel = RoundBox({64, 58}, {38, 48}, 14);
    barrel = Subtract(barrel, RoundBox({64, 38}, {40, 3}, 2));
    barrel = Subtract(barrel, RoundBox({64, 78}, {40, 3}, 2));
    return Union(barrel, RoundBox({64, 112}, {12, 8}, 3));
}

} // namespace

std::vector<SpriteArt> MakeUpgradeIcons() {
    std::vector<SpriteArt> out;
    out.push_back(WhiteIcon("Saw", Saw()));
    out.push_back(WhiteIcon("Bolt", Bolt()));
    out.push_back(WhiteIcon("Expand", Expand()));
    out.push_back(WhiteIcon("Belt", Belt()));
    out.push_back(WhiteIcon("Tank", Tank()));
    return out;
}

} // namespace ui_art
