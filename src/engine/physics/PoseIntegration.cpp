#include "engine/physics/PoseIntegration.h"

#include "engine/core/Math.h"

#include <LinearMath/btQuaternion.h>

namespace engine {
namespace {

// Bullet's limit on the turn of one step: a quarter turn.
constexpr btScalar MaxTurnPerStep = btScalar(0.5) * SIMD_HALF_PI;

} // namespace

btTransform IntegratePose(const btTransform& from, const btVector3& linear, const btVector3& angular,
                          btScalar dt) {
    btTransform to;
    to.setOrigin(from.getOrigin() + linear * dt);
    const btScalar speedSquared = angular.length2();
    btScalar speed = speedSquared > SIMD_EPSILON ? btSqrt(speedSquared) : 0;
    if (speed * dt > MaxTurnPerStep) {
        speed = MaxTurnPerStep / dt;
    }
    // sin(speed * dt / 2) / speed, from its series where the division would lose precision.
    const btScalar halfSine =
        speed < btScalar(0.001)
            ? btScalar(0.5) * dt - (dt * dt * dt) * btScalar(0.020833333333) * speed * speed
            : Sin(btScalar(0.5) * speed * dt) / speed;
    const btVector3 axis = angular * halfSine;
    const btQuaternion turn(axis.x(), axis.y(), axis.z(), Cos(speed * dt * btScalar(0.5)));
    btQuaternion rotation = turn * from.getRotation();
    rotation.safeNormalize();
    if (rotation.length2() > SIMD_EPSILON) {
        to.setRotation(rotation);
    } else {
        to.setBasis(from.getBasis());
    }
    return to;
}

} // namespace engine
