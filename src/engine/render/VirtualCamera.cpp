/*
 * Works out where a virtual camera would stand and how it would be turned. Pose first takes the
 * plain placement from Unframed, then, if a box is to be kept in view, Framed shifts it without
 * turning it. Framed measures the box along the camera's own axes, settles the depth first and
 * then the sideways and vertical offsets, because the room for those depends on the depth.
 * Attaching lists the camera with the render system, and enabling stamps it with an activation
 * number.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/FieldReader.h"
#include "engine/core/World.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// The box's corners seen from its centre along the camera's axes: u right, v up, w forward.
struct Corner {
    float u, v, w;
};

// Along one screen axis, the camera offsets from the box centre that keep every corner between the region's
// edges lo and hi (normalised device coordinates) at centre depth `depth`; empty when lo > hi comes back.
struct Span {
    float lo, hi;
    bool Empty() const { return lo > hi; }
};

// A corner at lateral l shows at (l - s) / reach for a camera offset s, so s must lie between l -
// edgeHi * reach and l - edgeLo * reach. The span is the overlap of these ranges over the corners.
// With corners at -1 and 1, reach 5 and edges -1 and 1, it is -4 to 4.
Span Allowed(const std::array<Corner, 8>& corners, bool horizontal, float depth, float tanHalf, float edgeLo,
             float edgeHi) {
    Span span{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    for (const Corner& c : corners) {
        float lateral = horizontal ? c.u : c.v;
        float reach = (depth + c.w) * tanHalf;
        span.lo = std::max(span.lo, lateral - edgeHi * reach);
        span.hi = std::min(span.hi, lateral - edgeLo * reach);
    }
    return span;
}

} // namespace

bool VirtualCamera::KeepsBoxInView() const {
    // The box may be flat in z but needs width and height. The default box, all zeros, therefore
    // turns framing off.
    return KeepInViewMax.x > KeepInViewMin.x && KeepInViewMax.y > KeepInViewMin.y &&
           KeepInViewMax.z >= KeepInViewMin.z && ViewRegionMax.x > ViewRegionMin.x &&
           ViewRegionMax.y > ViewRegionMin.y;
}

CameraPose VirtualCamera::Pose(float aspect) const {
    CameraPose pose = Unframed();
    return KeepsBoxInView() && aspect > 0 ? Framed(pose, aspect) : pose;
}

CameraPose VirtualCamera::Framed(CameraPose pose, float aspect) const {
    Vec3 right = pose.Rotation * Vec3{1, 0, 0};
    Vec3 up = pose.Rotation * Vec3{0, 1, 0};
    Vec3 forward = pose.Rotation * Vec3{0, 0, -1};
    Vec3 centre = (KeepInViewMin + KeepInViewMax) * 0.5f;
    std::array<Corner, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose between min and max for x, y and z: i = 5 is max x, min y, max z.
        Vec3 c{i & 1 ? KeepInViewMax.x : KeepInViewMin.x, i & 2 ? KeepInViewMax.y : KeepInViewMin.y,
               i & 4 ? KeepInViewMax.z : KeepInViewMin.z};
        Vec3 d = c - centre;
        corners[static_cast<size_t>(i)] = {Vec3::Dot(d, right), Vec3::Dot(d, up), Vec3::Dot(d, forward)};
    }
    float tanV = std::tan(pose.FieldOfView * Deg2Rad * 0.5f);
    // The field of view is vertical, so the horizontal half-width follows from the aspect: 60
    // degrees at 0.5625 gives about 0.577 and 0.325.
    float tanH = tanV * aspect;
    // Screen fractions from 0 to 1 become device coordinates from -1 to 1, so 0.25 becomes -0.5.
    Vec2 lo = ViewRegionMin * 2.0f - Vec2{1, 1}, hi = ViewRegionMax * 2.0f - Vec2{1, 1};
    auto fits = [&](float depth) {
        for (const Corner& c : corners) {
            // A corner level with the camera or behind it cannot be projected, whatever the spans
            // say.
            if (depth + c.w <= 0) {
                return false;
            }
        }
        return !Allowed(corners, true, depth, tanH, lo.x, hi.x).Empty() &&
               !Allowed(corners, false, depth, tanV, lo.y, hi.y).Empty();
    };
    Vec3 fromCentre = pose.Position - centre;
    // Distance from the camera to the box centre along the view, negative when the camera is
    // already past it. A depth that fits is kept, so the camera backs away but is never pulled
    // closer.
    float depth = -Vec3::Dot(fromCentre, forward);
    if (!fits(depth)) {
        // The region widens in proportion to the depth, so the nearest depth that fits is found by halving.
        float near = depth, far = std::max(depth, 1.0f);
        for (int i = 0; i < 40 && !fits(far); ++i) {
            far *= 2;
        }
        for (int i = 0; i < 40; ++i) {
            float mid = (near + far) * 0.5f;
            (fits(mid) ? far : near) = mid;
        }
        // Halving moves `far` only to depths that passed the test, so it is the end to use; `near`
        // is still too close.
        depth = far;
    }
    Span across = Allowed(corners, true, depth, tanH, lo.x, hi.x);
    Span along = Allowed(corners, false, depth, tanV, lo.y, hi.y);
    // std::clamp needs lo to be no greater than hi, which is what `fits` tests for this depth.
    // With a span of -4 to 4, a wanted offset of 6 becomes 4.
    float s = std::clamp(Vec3::Dot(fromCentre, right), across.lo, across.hi);
    float t = std::clamp(Vec3::Dot(fromCentre, up), along.lo, along.hi);
    pose.Position = centre + right * s + up * t - forward * depth;
    return pose;
}

CameraPose VirtualCamera::Unframed() const {
    CameraPose pose;
    const Transform& own = GetTransform();
    Transform* follow = Follow.Get();
    // The position comes first because the look-at direction is measured from it.
    pose.Position = follow ? follow->Position() + FollowOffset : own.Position();
    Transform* target = LookAt.Get();
    pose.Rotation = target ? LookRotation(target->Position() - pose.Position) : own.Rotation();
    pose.FieldOfView = FieldOfView;
    return pose;
}

void VirtualCamera::Read(FieldReader& reader) {
    reader.Read("priority", Priority);
    // With no object found, the current target stays as it was; the same goes for lookAt.
    if (GameObject* go = reader.ObjectRef("follow")) {
        Follow = &go->GetTransform();
    }
    if (GameObject* go = reader.ObjectRef("lookAt")) {
        LookAt = &go->GetTransform();
    }
    reader.Read("followOffset", FollowOffset);
    reader.Read("fov", FieldOfView);
    reader.Read("keepInViewMin", KeepInViewMin);
    reader.Read("keepInViewMax", KeepInViewMax);
    reader.Read("viewRegionMin", ViewRegionMin);
    reader.Read("viewRegionMax", ViewRegionMax);
}

void VirtualCamera::OnEnable() {
    // The number grows with each enabling, so switching a camera off and on makes it the latest.
    // `_system` is used unchecked, so attaching has to come first.
    _activationOrder = _system->NextActivationOrder();
}

void VirtualCamera::OnAttached() {
    Behaviour::OnAttached();
    _system = &GetGameObject().GetWorld().System<RenderSystem>();
    _system->AddVirtualCamera(this);
}

void VirtualCamera::OnDetached() {
    Behaviour::OnDetached();
    // Otherwise the system's list would keep a pointer to a detached camera.
    _system->RemoveVirtualCamera(this);
}

} // namespace engine
