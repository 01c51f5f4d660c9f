#pragma once
// The engine's lean dynamics world with the planar solver, put together as the engine's scene does but
// without the engine, for the tests that step one of their own. It owns the bodies added to it.

#include "BareBulletBodies.h"
#include "engine/physics/LeanDynamicsWorld.h"
#include "engine/physics/PlanarContactSolver.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace physics_test {

struct BareLeanWorld {
    ~BareLeanWorld() {
        for (auto& body : bodies) {
            world.removeRigidBody(body.get());
        }
    }
    btRigidBody* Add(btCollisionShape& shape, float mass, const btVector3& at, float turn) {
        return AddBody(world, bodies, shape, mass, at, turn);
    }
    void StepOnce(float step) { world.stepSimulation(step, 0, step); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    engine::PlanarContactSolver solver;
    engine::LeanDynamicsWorld world{&dispatcher, &broadphase, solver, &configuration};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

} // namespace physics_test
