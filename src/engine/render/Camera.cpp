/*
 * Ties a camera component to its world's RenderSystem: attaching registers it, detaching removes
 * it, and Main asks that system which camera leads. View copies pose, lens and viewport into plain
 * values, so a view taken earlier does not follow later changes.
 */
#include "engine/render/Camera.h"

#include "engine/core/FieldReader.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Camera* Camera::Main() {
    // With no current world or no render system the answer is null, so callers must check it.
    if (!World::HasCurrent()) {
        return nullptr;
    }
    RenderSystem* system = World::Current().FindSystem<RenderSystem>();
    return system ? system->MainCamera() : nullptr;
}

void Camera::SetPixelSize(int width, int height) {
    _width = width;
    _height = height;
}

CameraView Camera::View() const {
    CameraView view;
    view.Position = GetTransform().Position();
    view.Rotation = GetTransform().Rotation();
    view.FieldOfView = FieldOfView;
    view.Near = Near;
    view.Far = Far;
    view.Width = _width;
    view.Height = _height;
    return view;
}

void Camera::Read(FieldReader& reader) {
    reader.Read("fov", FieldOfView);
    reader.Read("near", Near);
    reader.Read("far", Far);
    reader.Read("clearColor", ClearColor);
}

void Camera::OnAttached() {
    Behaviour::OnAttached();
    // Kept so that OnDetached removes the camera from the very system that registered it.
    _system = &GetGameObject().GetWorld().System<RenderSystem>();
    _system->AddCamera(this);
}

void Camera::OnDetached() {
    Behaviour::OnDetached();
    _system->RemoveCamera(this);
}

} // namespace engine
