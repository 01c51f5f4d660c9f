/*
 * Holds two forces and keeps the component listed with PhysicsWorld while its object is active;
 * nothing is applied here. Detaching takes it off the list too, whether or not it was active.
 */
#include "engine/physics/ConstantForce.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void ConstantForce::Read(FieldReader& reader) {
    reader.Read("force", Force);
    reader.Read("relativeForce", RelativeForce);
}

void ConstantForce::OnAttached() {
    _physics = &GetGameObject().GetWorld().System<PhysicsWorld>();
}

void ConstantForce::OnHierarchyActiveChanged(bool active) {
    _physics->SetConstantForceListed(*this, active);
}

void ConstantForce::OnDetached() {
    _physics->SetConstantForceListed(*this, false);
}

} // namespace engine
