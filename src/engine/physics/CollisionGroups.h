#pragma once
// Who may touch whom in the broadphase. Internal to the physics module.
//
// Bullet's default filter drops kinematic-vs-static pairs, which would hide the still cubes of a picture from
// a trigger carried by a moving body, so every object gets an explicit group and mask. Still colliders never
// meet each other: thousands of them stand side by side in a picture and no pair of them can ever matter.

namespace engine::collision_groups {

constexpr int Static = 1 << 6;
constexpr int Dynamic = 1 << 7;
constexpr int Kinematic = 1 << 8;
// A trigger with no rigid body on its object or above it.
constexpr int StaticTrigger = 1 << 9;
// A trigger that moves with a rigid body.
constexpr int BodyTrigger = 1 << 10;

constexpr int StaticMask = Dynamic | BodyTrigger;
constexpr int DynamicMask = Static | Dynamic | Kinematic | StaticTrigger | BodyTrigger;
// Kinematic bodies push dynamic ones and set off triggers; against still colliders there is nothing to
// report.
constexpr int KinematicMask = Dynamic | StaticTrigger | BodyTrigger;
constexpr int StaticTriggerMask = Dynamic | Kinematic | BodyTrigger;
constexpr int BodyTriggerMask = Static | Dynamic | Kinematic | StaticTrigger | BodyTrigger;

} // namespace engine::collision_groups
