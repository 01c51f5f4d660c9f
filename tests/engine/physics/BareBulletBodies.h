#pragma once
// Bodies for the tests that step Bullet worlds of their own, set up like the engine's.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace physics_test {

// A body of `mass` (0 for a still one) at `at`, turned about z by `turn`, added to `world` and owned by
// `bodies`.
inline btRigidBody* AddBody(btDiscreteDynamicsWorld& world, std::vector<std::unique_ptr<btRigidBody>>& bodies,
                            btCollisionShape& shape, float mass, const btVector3& at, float turn) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        shape.calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    info.m_startWorldTransform.setRotation(btQuaternion(btVector3(0, 0, 1), turn));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
}

// Locks a body as a cut cube is locked: it slides in the x-y plane and turns about z.
inline void LockToPlane(btRigidBody& body) {
    body.setLinearFactor(btVector3(1, 1, 0));
    body.setAngularFactor(btVector3(0, 0, 1));
}

} // namespace physics_test
