#pragma once
// Shapes for the UI sprites as signed distances in pixels, negative inside, so every edge is antialiased the
// same way however the shape was built.

#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace ui_art {

using engine::Vec2;

struct Shape {
    std::function<float(Vec2)> Distance;
};

Shape Circle(Vec2 centre, float radius);
// A rectangle of half size `half` whose corners are rounded by `radius`.
Shape RoundBox(Vec2 centre, Vec2 half, float radius);
// A stroke from `a` to `b` with round ends.
Shape Capsule(Vec2 a, Vec2 b, float radius);
// Any simple polygon, its points in order.
Shape Polygon(std::vector<Vec2> points);
// A stroke of half width `halfWidth` along a circle from `fromDegrees` anticlockwise to `toDegrees`, with
// round ends.
Shape Arc(Vec2 centre, float radius, float halfWidth, float fromDegrees, float toDegrees);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
// What is in `a` and not in `b`.
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// Grows the shape outwards by `pixels` (shrinks it when negative), rounding its corners on the way.
Shape Grown(Shape shape, float pixels);
// The band of half width `halfWidth` along the shape's edge.
Shape Outline(Shape shape, float halfWidth);
// The shape turned `degrees` anticlockwise about `pivot`.
Shape Rotated(Shape shape, Vec2 pivot, float degrees);

} // namespace ui_art
