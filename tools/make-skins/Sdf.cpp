/*
 * Builds shapes as distance functions paired with bounding boxes, and combines them by wrapping
 * those functions in new ones. The wrappers capture their input shapes by value, so a result stays
 * valid after its inputs are gone. Each operation must adjust the box along with the distance.
 */
#include "Sdf.h"

#include <algorithm>
#include <cmath>

namespace skins {

Sdf CircleSdf(Vec2 centre, float radius) {
    return {[=](Vec2 p) { return (p - centre).Length() - radius; }, centre - Vec2{radius, radius},
            centre + Vec2{radius, radius}};
}

Sdf BoxSdf(Vec2 centre, Vec2 size, float degrees) {
    float c = std::cos(degrees * engine::Deg2Rad), s = std::sin(degrees * engine::Deg2Rad);
    Vec2 half = size * 0.5f;
    // Half the diagonal covers the box at any angle, so the bounds need no trigonometry.
    float reach = half.Length();
    return {[=](Vec2 p) {
                Vec2 d = p - centre;
                // Turns the point back into the box's own axes; negative q means within that pair
                // of sides.
                Vec2 q{std::abs(d.x * c + d.y * s) - half.x, std::abs(d.y * c - d.x * s) - half.y};
                Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
                // The first term counts outside the box, the second inside; the other one is zero.
                return outside.Length() + std::min(std::max(q.x, q.y), 0.0f);
            },
            centre - Vec2{reach, reach}, centre + Vec2{reach, reach}};
}

Sdf RingSdf(Vec2 centre, float radius, float halfWidth) {
    float reach = radius + halfWidth;
    return {[=](Vec2 p) { return std::abs((p - centre).Length() - radius) - halfWidth; },
            centre - Vec2{reach, reach}, centre + Vec2{reach, reach}};
}

Sdf Union(const Sdf& a, const Sdf& b) {
    return {[a, b](Vec2 p) { return std::min(a.Distance(p), b.Distance(p)); },
            {std::min(a.Min.x, b.Min.x), std::min(a.Min.y, b.Min.y)},
            {std::max(a.Max.x, b.Max.x), std::max(a.Max.y, b.Max.y)}};
}

Sdf Grow(const Sdf& shape, float pixels) {
    return {[shape, pixels](Vec2 p) { return shape.Distance(p) - pixels; }, shape.Min - Vec2{pixels, pixels},
            shape.Max + Vec2{pixels, pixels}};
}

Sdf Moved(const Sdf& shape, Vec2 by) {
    // Moving the shape by an offset means sampling the original at the point moved back.
    return {[shape, by](Vec2 p) { return shape.Distance(p - by); }, shape.Min + by, shape.Max + by};
}

} // namespace skins
