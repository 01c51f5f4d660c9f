#pragma once
// A place the main camera can be: fixed where this object is, or following and looking at targets. The
// camera brain moves the main camera to the highest-priority active one.

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

#include <cstdint>

namespace engine {

class RenderSystem;

// Where a camera is and how it sees, for blending between virtual cameras.
struct CameraPose {
    Vec3 Position;
    Quat Rotation;
    float FieldOfView = 60;
};

class VirtualCamera : public Behaviour {
public:
    int Priority = 10;
    // When set, the camera sits at this target's position plus FollowOffset (a world offset).
    Handle<Transform> Follow;
    // When set, the camera turns to look at this target.
    Handle<Transform> LookAt;
    Vec3 FollowOffset{0, 0, 10};
    // Vertical, in degrees.
    float FieldOfView = 60;
    // A world box that must stay on screen, inside the part of it between ViewRegionMin and ViewRegionMax
    // (fractions of the screen from its lower-left corner). Unset while max is not above min on every axis.
    // With it, the camera keeps the direction it would look in, backs away along it as far as the box needs
    // on this screen's shape, and moves towards its own place (or its follow target's) only as far as the
    // box stays inside the region: it follows within the box's slack.
    Vec3 KeepInViewMin{};
    Vec3 KeepInViewMax{};
    Vec2 ViewRegionMin{0, 0};
    Vec2 ViewRegionMax{1, 1};

    // Where the camera would be now on a screen of `aspect` (width / height): the follow target plus the
    // offset, or this object's own position; looking at the look-at target, or turned as this object is;
    // then framed to keep the box in view.
    CameraPose Pose(float aspect = 1080.0f / 1920.0f) const;
    bool KeepsBoxInView() const;
    // Raised each time a virtual camera becomes active; the latest wins a tie in priority.
    uint64_t ActivationOrder() const { return _activationOrder; }

    // Fields "priority", "follow" and "lookAt" (object paths in the same file), "followOffset", "fov",
    // "keepInViewMin", "keepInViewMax", "viewRegionMin", "viewRegionMax".
    void Read(FieldReader& reader) override;
    void OnEnable() override;

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    CameraPose Unframed() const;
    CameraPose Framed(CameraPose pose, float aspect) const;

    uint64_t _activationOrder = 0;
    RenderSystem* _system = nullptr;
};

} // namespace engine
