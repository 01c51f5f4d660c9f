/*
 * Enters five component types in ComponentRegistry, each under a string spelled like its class;
 * the strings are written out by hand, so renaming a class does not change the name that data
 * uses.
 */
#include "engine/physics/RegisterPhysicsComponents.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry::Add<Rigidbody>("Rigidbody");
    ComponentRegistry::Add<ConstantForce>("ConstantForce");
    ComponentRegistry::Add<BoxCollider>("BoxCollider");
    ComponentRegistry::Add<SphereCollider>("SphereCollider");
    ComponentRegistry::Add<CapsuleCollider>("CapsuleCollider");
}

} // namespace engine
