#pragma once
// What a behaviour hears about a solid contact: the other side of it.

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    // The other collider, its object and its rigid body (null when it stands still).
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The other body's velocity minus this one's, as they were before the step that made or broke the
    // contact.
    Vec3 relativeVelocity{};
};

} // namespace engine
