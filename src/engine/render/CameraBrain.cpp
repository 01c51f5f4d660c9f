/*
 * Drives the real camera from virtual ones. Each LateUpdate picks the live virtual camera, starts
 * a blend if the choice changed, works out the target pose and writes it to this object's
 * transform and Camera.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderSystem.h"

namespace engine {

VirtualCamera* CameraBrain::PickLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : GetGameObject().GetWorld().System<RenderSystem>().VirtualCameras()) {
        if (!v->IsActiveAndEnabled()) {
            continue;
        }
        // Activation order only decides between equal priorities: with priorities 10, 20 and 20,
        // the later activated of the last two wins.
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->ActivationOrder() > best->ActivationOrder())) {
            best = v;
        }
    }
    return best;
}

CameraPose CameraBrain::CurrentPose() const {
    CameraPose pose{GetTransform().Position(), GetTransform().Rotation(), 60};
    if (auto* camera = GetComponent<Camera>()) {
        pose.FieldOfView = camera->FieldOfView;
    }
    return pose;
}

void CameraBrain::Apply(const CameraPose& pose) {
    GetTransform().SetPosition(pose.Position);
    GetTransform().SetRotation(pose.Rotation);
    if (auto* camera = GetComponent<Camera>()) {
        camera->FieldOfView = pose.FieldOfView;
    }
}

void CameraBrain::LateUpdate() {
    VirtualCamera* live = PickLive();
    if (!live) {
        // The camera stays where it is, and _hadLive stays true, so the next live camera is
        // blended to, not cut to.
        _live.Reset();
        return;
    }
    if (live != _live.Get()) {
        _blending = _hadLive && BlendTime > 0;
        // Taken from the camera itself, so a change in mid-blend carries on from the pose on
        // screen without a jump.
        _blendFrom = CurrentPose();
        _blendElapsed = 0;
        _live = live;
        _hadLive = true;
    }
    const Camera* camera = GetComponent<Camera>();
    CameraPose target = live->Pose(camera ? camera->View().Aspect() : 1080.0f / 1920.0f);
    if (_blending) {
        _blendElapsed += Time::DeltaTime();
        // The start is fixed but the target is read anew each frame, so the blend follows a moving
        // virtual camera. With BlendTime 0.6, 0.3 seconds in passes 0.5 to the easing.
        float t = EaseInOut(_blendElapsed / BlendTime);
        target = {Vec3::Lerp(_blendFrom.Position, target.Position, t),
                  Slerp(_blendFrom.Rotation, target.Rotation, t),
                  Lerp(_blendFrom.FieldOfView, target.FieldOfView, t)};
        _blending = _blendElapsed < BlendTime;
    }
    Apply(target);
}

void CameraBrain::Read(FieldReader& reader) {
    reader.Read("blendTime", BlendTime);
}

} // namespace engine
