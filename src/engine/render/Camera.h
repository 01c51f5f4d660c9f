#pragma once
// A perspective camera on a game object. The renderer draws through the main camera and sets every camera's
// viewport to the window's size in pixels.

#include "engine/core/Behaviour.h"
#include "engine/render/CameraView.h"

namespace engine {

class RenderSystem;

class Camera : public Behaviour {
public:
    // Vertical, in degrees.
    float FieldOfView = 60;
    float Near = 0.3f;
    float Far = 1000;
    Color ClearColor{0.19f, 0.3f, 0.47f, 1};

    // The first enabled camera on an active object in the current world, or null.
    static Camera* Main();

    int PixelWidth() const { return _width; }
    int PixelHeight() const { return _height; }
    void SetPixelSize(int width, int height);
    // The pose of this object and the lens of this camera, as the renderer uses them.
    CameraView View() const;
    Vec3 WorldToScreenPoint(Vec3 world) const { return View().WorldToScreenPoint(world); }
    Ray ScreenPointToRay(Vec2 screen) const { return View().ScreenPointToRay(screen); }

    // Fields "fov", "near", "far", "clearColor".
    void Read(FieldReader& reader) override;

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    // A portrait phone screen until a renderer says otherwise.
    int _width = 1080;
    int _height = 1920;
    RenderSystem* _system = nullptr;
};

} // namespace engine
