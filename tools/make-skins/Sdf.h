#pragma once
// Shapes for antialiased icon drawing, as signed distances in pixels (negative inside) with a bounding box.

#include "engine/core/Math.h"

#include <functional>

namespace skins {

using engine::Vec2;

struct Sdf {
    std::function<float(Vec2)> Distance;
    Vec2 Min, Max;
};

Sdf CircleSdf(Vec2 centre, float radius);
// A rectangle of full size `size` turned `degrees` anticlockwise about its centre.
Sdf BoxSdf(Vec2 centre, Vec2 size, float degrees);
// The band within `halfWidth` of a circle's edge.
Sdf RingSdf(Vec2 centre, float radius, float halfWidth);
Sdf Union(const Sdf& a, const Sdf& b);
// Grows (or with a negative amount shrinks) a shape by whole pixels; used for outlines and halos.
Sdf Grow(const Sdf& shape, float pixels);
Sdf Moved(const Sdf& shape, Vec2 by);

} // namespace skins
