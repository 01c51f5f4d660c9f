#pragma once
// A camera's pose and lens as plain values: the projection maths that both the headless placement
// (WorldToScreenPoint) and the GL renderer use, so what the game computes is what the player sees.

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 Origin;
    // Unit length.
    Vec3 Direction;
    Vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

struct CameraView {
    Vec3 Position;
    // The camera looks down its local -z, with local +y up.
    Quat Rotation;
    // Vertical, in degrees.
    float FieldOfView = 60;
    float Near = 0.3f;
    float Far = 1000;
    // Viewport size in pixels.
    int Width = 1080;
    int Height = 1920;

    float Aspect() const {
        return Height > 0 ? static_cast<float>(Width) / static_cast<float>(Height) : 1.0f;
    }
    Vec3 Forward() const { return Rotation * Vec3{0, 0, -1}; }
    // World to camera space.
    Mat4 View() const;
    // Camera space to clip space, OpenGL's convention (depth -1 to 1).
    Mat4 Projection() const;
    Mat4 ViewProjection() const { return Projection() * View(); }
    // x and y in pixels from the lower-left corner, z the distance in front of the camera along its view
    // direction (negative behind it, where x and y mean nothing).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The ray from the camera through a pixel position (from the lower-left corner).
    Ray ScreenPointToRay(Vec2 screen) const;
};

} // namespace engine
