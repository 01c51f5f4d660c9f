/*
 * Converts between screen pixels and canvas units with a single scale factor, worked out afresh
 * from the UI system's screen size on each call, so a resize needs no notification. Enabling and
 * disabling add the canvas to that system and remove it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/FieldReader.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

float Canvas::ScaleFactorFor(Vec2 screenSize, Vec2 referenceResolution) {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1;
    }
    // A 1080 x 2400 screen with a 1080 x 1920 reference gives min(1, 1.25) = 1, so the canvas is
    // 1080 x 2400 units.
    float k = std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
    // A window shrunk to nothing keeps a usable scale, so conversions never divide by zero.
    return k > 0 ? k : 1;
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(GetGameObject().GetWorld().System<UiSystem>().ScreenSize(), ReferenceResolution);
}

Vec2 Canvas::Size() const {
    return GetGameObject().GetWorld().System<UiSystem>().ScreenSize() / ScaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPoint) const {
    return screenPoint / ScaleFactor();
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPosition) const {
    return canvasPosition * ScaleFactor();
}

void Canvas::OnEnable() {
    GetGameObject().GetWorld().System<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // The UI system may already be gone when the canvas is disabled, and then there is no list to
    // leave.
    if (auto* ui = GetGameObject().GetWorld().FindSystem<UiSystem>()) {
        ui->RemoveCanvas(*this);
    }
}

void Canvas::Read(FieldReader& reader) {
    reader.Read("referenceResolution", ReferenceResolution);
    reader.Read("sortingOrder", SortingOrder);
}

} // namespace engine
