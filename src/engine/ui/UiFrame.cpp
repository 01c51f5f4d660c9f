/*
 * Computes nested UI rectangles: Child derives a node's frame from its parent's, ToLocal maps a
 * canvas point back into a frame, and CanvasRect gives the upright box.
 */
#include "engine/ui/UiFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

UiFrame UiFrame::Child(const RectTransform& child) const {
    Rect local = child.LocalRect(Size);
    // A rectangle squeezed below zero (a gauge emptied past its end) shows nothing rather than turning over.
    Vec2 size{std::max(local.width, 0.0f), std::max(local.height, 0.0f)};
    Vec2 pivotLocal{local.x + local.width * child.Pivot.x, local.y + local.height * child.Pivot.y};
    Vec3 s = child.LocalScale();
    UiFrame out;
    out.Scale = {Scale.x * s.x, Scale.y * s.y};
    out.Size = size;
    Vec2 pivot = ToCanvas(pivotLocal);
    // The scaled rectangle is hung from its pivot: a pivot at x 100, width 40, Pivot.x 0.5 and
    // scale 2 put Origin.x at 60.
    out.Origin = {pivot.x - size.x * child.Pivot.x * out.Scale.x,
                  pivot.y - size.y * child.Pivot.y * out.Scale.y};
    return out;
}

Vec2 UiFrame::ToLocal(Vec2 canvas) const {
    return {Scale.x != 0 ? (canvas.x - Origin.x) / Scale.x : 0,
            Scale.y != 0 ? (canvas.y - Origin.y) / Scale.y : 0};
}

UiFrame::Rect UiFrame::CanvasRect() const {
    // A negative scale makes w or h negative, so the lower corner is the smaller end: Origin.x 10
    // and w -4 give x 6, width 4.
    float w = Size.x * Scale.x, h = Size.y * Scale.y;
    return {std::min(Origin.x, Origin.x + w), std::min(Origin.y, Origin.y + h), std::fabs(w), std::fabs(h)};
}

} // namespace engine
