#pragma once
// The drawing surface at the top of a UI tree. Its content is authored for a portrait reference resolution
// and scaled to the screen by the smaller of the two ratios (screen width / reference width, screen height /
// reference height), so the whole reference area always fits; the canvas then covers the screen exactly and
// is wider or taller than the reference where the screen's shape differs.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Behaviour {
public:
    Vec2 ReferenceResolution{1080, 1920};
    // Canvases draw in ascending order, the highest on top; equal orders in the order they were enabled.
    int SortingOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas in canvas units: the screen size divided by the scale factor.
    Vec2 Size() const;
    // Canvas positions start at the canvas's lower-left corner, like screen points, which start at the
    // screen's lower-left corner.
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    Vec2 CanvasToScreen(Vec2 canvasPosition) const;

    // The scale rule itself, for a screen and a reference size.
    static float ScaleFactorFor(Vec2 screenSize, Vec2 referenceResolution);

    void OnEnable() override;
    void OnDisable() override;
    void Read(FieldReader& reader) override;
};

} // namespace engine
