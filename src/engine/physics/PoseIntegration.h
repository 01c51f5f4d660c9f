#pragma once
// Moving a pose on by its velocities over one step. Internal to the physics module.
//
// Bullet's own integration takes its sine and cosine from the C library, whose last bit differs between
// platforms (glibc natively, musl in the browser): a spinning body ends a bit apart, and a pile of cubes
// soon plays a different game. This one does Bullet's sums with the engine's own sine and cosine.

#include <LinearMath/btTransform.h>

namespace engine {

// The pose `from` moved on by the velocities for `dt` seconds, along Bullet's exponential map.
btTransform IntegratePose(const btTransform& from, const btVector3& linear, const btVector3& angular,
                          btScalar dt);

} // namespace engine
