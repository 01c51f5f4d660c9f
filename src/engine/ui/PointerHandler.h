#pragma once
// Pointer input as controls receive it: one press, its drags and its release, from a mouse or a finger.

#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
    // The mouse or the finger this event belongs to.
    int PointerId = 0;
    // Screen pixels from the lower-left corner.
    Vec2 Position;
    // Where this pointer went down.
    Vec2 PressPosition;
    // Movement since the last event of this pointer.
    Vec2 Delta;
    // Screen pixels per canvas unit on the canvas the press landed on.
    float ScaleFactor = 1;
};

// Implemented by components that want the pointer events of their object: the event system sends a press to
// the nearest object, from the hit control up through its parents, that has a button or a pointer handler,
// and sends that press's drags and release to the same object wherever the pointer goes.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
    // The pointer moved while held down after pressing this object.
    virtual void OnDrag(const PointerEventData& /*data*/) {}
};

} // namespace engine
