#include "engine/render/VirtualCamera.h"

#include "engine/core/FieldReader.h"
#include "engine/core/World.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderSystem.h"

namespace engine {

CameraPose VirtualCamera::Pose() const {
    CameraPose pose;
    const Transform& own = GetTransform();
    Transform* follow = Follow.Get();
    pose.Position = follow ? follow->Position() + FollowOffset : own.Position();
    Transform* target = LookAt.Get();
    pose.Rotation = target ? LookRotation(target->Position() - pose.Position) : own.Rotation();
    pose.FieldOfView = FieldOfView;
    return pose;
}

void VirtualCamera::Read(FieldReader& reader) {
    reader.Read("priority", Priority);
    if (GameObject* go = reader.ObjectRef("follow")) {
        Follow = &go->GetTransform();
    }
    if (GameObject* go = reader.ObjectRef("lookAt")) {
        LookAt = &go->GetTransform();
    }
    reader.Read("followOffset", FollowOffset);
    reader.Read("fov", FieldOfView);
}

void VirtualCamera::OnEnable() {
    _activationOrder = _system->NextActivationOrder();
}

void VirtualCamera::OnAttached() {
    Behaviour::OnAttached();
    _system = &GetGameObject().GetWorld().System<RenderSystem>();
    _system->AddVirtualCamera(this);
}

void VirtualCamera::OnDetached() {
    Behaviour::OnDetached();
    _system->RemoveVirtualCamera(this);
}

} // namespace engine
