#pragma once
// Filled shapes on the picture grid, as inside tests on cell centres; combined with |, & and -.

#include "engine/core/Math.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace pictures {

using engine::Vec2;

class Shape {
public:
    explicit Shape(std::function<bool(Vec2)> inside) : _inside(std::move(inside)) {}
    bool Contains(Vec2 p) const { return _inside(p); }

    Shape operator|(const Shape& other) const;
    Shape operator&(const Shape& other) const;
    Shape operator-(const Shape& other) const;

private:
    std::function<bool(Vec2)> _inside;
};

Shape Circle(Vec2 centre, float radius);
// An ellipse turned `degrees` anticlockwise.
Shape Ellipse(Vec2 centre, float rx, float ry, float degrees = 0);
// Corners given as lower-left and upper-right, in cells.
Shape Box(Vec2 lowerLeft, Vec2 upperRight);
Shape RoundBox(Vec2 lowerLeft, Vec2 upperRight, float cornerRadius);
Shape Polygon(std::initializer_list<Vec2> points);
// A thick line with round ends.
Shape Segment(Vec2 a, Vec2 b, float width);
// A ring between two radii.
Shape Ring(Vec2 centre, float innerRadius, float outerRadius);
// A regular star with `points` tips, the first pointing up.
Shape Star(Vec2 centre, int points, float outerRadius, float innerRadius);

} // namespace pictures
