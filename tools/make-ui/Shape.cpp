/*
 * Builds shapes as closures that map a point to a signed distance. Primitives measure it
 * themselves, while combining functions keep the shapes they are given and ask them again for each
 * point, so deep nesting costs time per pixel. Taking the min or max keeps the sign right, though
 * away from the edge the size may fall short of the true distance.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>

namespace ui_art {
namespace {

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = Dot(ba, ba);
    // Clamping to the segment's ends is what rounds a capsule; a segment of no length measures
    // from `a` rather than dividing by zero.
    float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).Length();
}

Vec2 OnCircle(Vec2 centre, float radius, float degrees) {
    float a = degrees * engine::Deg2Rad;
    return centre + Vec2{std::cos(a), std::sin(a)} * radius;
}

} // namespace

Shape Circle(Vec2 centre, float radius) {
    return {[=](Vec2 p) { return (p - centre).Length() - radius; }};
}

Shape RoundBox(Vec2 centre, Vec2 half, float radius) {
    return {[=](Vec2 p) {
        // Symmetry folds the four corners into one, and q is taken from that corner circle's
        // centre. With half size 10 and radius 4, a point 12 right of centre gives q = (6, -6) and
        // distance 6 - 4 = 2.
        Vec2 q{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
        Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }};
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
    return {[=](Vec2 p) { return SegmentDistance(p, a, b) - radius; }};
}

Shape Polygon(std::vector<Vec2> points) {
    return {[points = std::move(points)](Vec2 p) {
        float nearest = INFINITY;
        bool inside = false;
        // Starting j at the last point includes the closing edge.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            Vec2 a = points[j], b = points[i];
            nearest = std::min(nearest, SegmentDistance(p, a, b));
            // Even-odd crossing test along +x.
            if ((b.y > p.y) != (a.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) {
                inside = !inside;
            }
        }
        return inside ? -nearest : nearest;
    }};
}

Shape Arc(Vec2 centre, float radius, float halfWidth, float fromDegrees, float toDegrees) {
    Vec2 first = OnCircle(centre, radius, fromDegrees), last = OnCircle(centre, radius, toDegrees);
    return {[=](Vec2 p) {
        Vec2 d = p - centre;
        float angle = std::atan2(d.y, d.x) * engine::Rad2Deg;
        // atan2 gives -180 to 180, so the angle is raised to lie past the start: on an arc from 0
        // to 180, -90 becomes 270, beyond the end, and the nearer round end is measured. This
        // assumes a start of at least -180.
        while (angle < fromDegrees) {
            angle += 360;
        }
        if (angle <= toDegrees) {
            return std::abs(d.Length() - radius) - halfWidth;
        }
        return std::min((p - first).Length(), (p - last).Length()) - halfWidth;
    }};
}

Shape Union(Shape a, Shape b) {
    return {[a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a.Distance(p), b.Distance(p)); }};
}

Shape Union(std::vector<Shape> shapes) {
    return {[shapes = std::move(shapes)](Vec2 p) {
        // With no shapes this stays infinite, so an empty union covers nothing.
        float d = INFINITY;
        for (const Shape& s : shapes) {
            d = std::min(d, s.Distance(p));
        }
        return d;
    }};
}

Shape Subtract(Shape a, Shape b) {
    // Negating `b` swaps its inside and outside: a point 5 inside `a` and 2 inside `b` gives
    // max(-5, 2) = 2, outside.
    return {[a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a.Distance(p), -b.Distance(p)); }};
}

Shape Intersect(Shape a, Shape b) {
    return {[a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a.Distance(p), b.Distance(p)); }};
}

Shape Grown(Shape shape, float pixels) {
    return {[shape = std::move(shape), pixels](Vec2 p) { return shape.Distance(p) - pixels; }};
}

Shape Outline(Shape shape, float halfWidth) {
    return {
        [shape = std::move(shape), halfWidth](Vec2 p) { return std::abs(shape.Distance(p)) - halfWidth; }};
}

Shape Rotated(Shape shape, Vec2 pivot, float degrees) {
    // The point is turned backwards instead of the shape forwards, with sine and cosine worked out
    // once for all points.
    float a = -degrees * engine::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    return {[shape = std::move(shape), pivot, c, s](Vec2 p) {
        Vec2 d = p - pivot;
        return shape.Distance(pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c});
    }};
}

} // namespace ui_art
