#pragma once
// Where a UI node's rectangle lies on its canvas, and the mapping its children are laid out in.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

struct UiFrame {
    using Rect = RectTransform::Rect;

    // Canvas position of the rectangle's lower-left corner (before any mirroring by a negative scale).
    Vec2 Origin;
    // Canvas units per local unit: the node's scale times every parent's.
    Vec2 Scale{1, 1};
    // The rectangle's size in its own units, what children are laid out against; never negative.
    Vec2 Size;

    // The canvas itself: its rectangle starts at the canvas origin.
    static UiFrame Root(Vec2 canvasSize) { return {{0, 0}, {1, 1}, canvasSize}; }
    // A child's frame from its anchors, pivot, offsets and local scale (scaled about its pivot).
    UiFrame Child(const RectTransform& child) const;

    Vec2 ToCanvas(Vec2 local) const { return {Origin.x + local.x * Scale.x, Origin.y + local.y * Scale.y}; }
    // The inverse of ToCanvas; a zero scale maps everything to the origin.
    Vec2 ToLocal(Vec2 canvas) const;
    // The rectangle in canvas units, with a positive width and height.
    Rect CanvasRect() const;
};

// `rect` multiplied by `k` about the origin: canvas units to screen pixels.
inline RectTransform::Rect ScaleRect(const RectTransform::Rect& rect, float k) {
    return {rect.x * k, rect.y * k, rect.width * k, rect.height * k};
}

} // namespace engine
