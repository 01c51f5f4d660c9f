#pragma once
// Makes the physics components loadable from templates and scenes by name.

namespace engine {

// Registers "Rigidbody", "ConstantForce", "BoxCollider", "SphereCollider" and "CapsuleCollider".
void RegisterPhysicsComponents();

} // namespace engine
