#pragma once
// What the user pointer of a Bullet object points at, kept in its user index. Internal to the physics module.

namespace engine::user_tags {

// The user pointer is the one Collider the object stands for.
constexpr int Collider = 1;
// The user pointer is a Rigidbody whose shape is a compound; a contact's child index picks the collider.
constexpr int CompoundBody = 2;

} // namespace engine::user_tags
