/*
 * Builds each shape as an inside test held in a std::function. The tests capture their numbers by
 * value and the operators copy both operands, so a combined shape does not depend on the lifetime
 * of its pieces. Curved and cornered shapes share a few basic tests: circles are ellipses, rings
 * are a difference of circles, and polygons and stars go through one corner-list test.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

// Even-odd rule, so a corner list may wind either way.
Shape FromCorners(std::vector<Vec2> corners) {
    return Shape([corners = std::move(corners)](Vec2 p) {
        bool inside = false;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            Vec2 a = corners[i], b = corners[j];
            // Counts edges crossed to the right of the point. Using the same strict comparison for
            // both ends counts a shared corner once and skips level edges, which also prevents
            // division by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside;
    });
}

} // namespace

Shape Shape::operator|(const Shape& other) const {
    return Shape([a = *this, b = other](Vec2 p) { return a.Contains(p) || b.Contains(p); });
}

Shape Shape::operator&(const Shape& other) const {
    return Shape([a = *this, b = other](Vec2 p) { return a.Contains(p) && b.Contains(p); });
}

Shape Shape::operator-(const Shape& other) const {
    return Shape([a = *this, b = other](Vec2 p) { return a.Contains(p) && !b.Contains(p); });
}

Shape Circle(Vec2 centre, float radius) {
    return Ellipse(centre, radius, radius);
}

Shape Ellipse(Vec2 centre, float rx, float ry, float degrees) {
    float c = std::cos(degrees * engine::Deg2Rad), s = std::sin(degrees * engine::Deg2Rad);
    return Shape([=](Vec2 p) {
        Vec2 d = p - centre;
        // Turns the point back into the ellipse's own axes. At 90 degrees u becomes d.y / rx, so
        // the rx axis stands upright. Both radii must be nonzero.
        float u = (d.x * c + d.y * s) / rx, v = (d.y * c - d.x * s) / ry;
        return u * u + v * v <= 1.0f;
    });
}

Shape Box(Vec2 lowerLeft, Vec2 upperRight) {
    return Shape([=](Vec2 p) {
        return p.x >= lowerLeft.x && p.x <= upperRight.x && p.y >= lowerLeft.y && p.y <= upperRight.y;
    });
}

Shape RoundBox(Vec2 lowerLeft, Vec2 upperRight, float cornerRadius) {
    return Shape([=](Vec2 p) {
        // Distance from the box shrunk by the radius must stay within the radius.
        float cx = std::clamp(p.x, lowerLeft.x + cornerRadius, upperRight.x - cornerRadius);
        // The radius may not exceed half of either side, or the clamp bounds would cross.
        float cy = std::clamp(p.y, lowerLeft.y + cornerRadius, upperRight.y - cornerRadius);
        return (p - Vec2{cx, cy}).Length() <= cornerRadius;
    });
}

Shape Polygon(std::initializer_list<Vec2> points) {
    return FromCorners(std::vector<Vec2>(points));
}

Shape Segment(Vec2 a, Vec2 b, float width) {
    return Shape([=](Vec2 p) {
        Vec2 ab = b - a, ap = p - a;
        float lengthSquared = ab.x * ab.x + ab.y * ab.y;
        // The nearest position along the line, clamped to its ends, which makes them round. A line
        // of zero length becomes a disc.
        float t = lengthSquared > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0f, 1.0f) : 0;
        return (p - (a + ab * t)).Length() <= width * 0.5f;
    });
}

Shape Ring(Vec2 centre, float innerRadius, float outerRadius) {
    return Circle(centre, outerRadius) - Circle(centre, innerRadius);
}

Shape Star(Vec2 centre, int points, float outerRadius, float innerRadius) {
    std::vector<Vec2> corners;
    for (int k = 0; k < points * 2; ++k) {
        // Corners step by half the angle between tips, alternating outer and inner radius: with 5
        // points, a tip at 90 degrees, then a notch at 126.
        float angle = engine::Pi / 2 + engine::Pi * static_cast<float>(k) / static_cast<float>(points);
        float r = k % 2 == 0 ? outerRadius : innerRadius;
        corners.push_back(centre + Vec2{std::cos(angle), std::sin(angle)} * r);
    }
    return FromCorners(std::move(corners));
}

} // namespace pictures
