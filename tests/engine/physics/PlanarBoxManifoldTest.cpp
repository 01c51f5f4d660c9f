// The contact points the planar box test leaves in a pair's manifold: the points of this step only, each
// carrying on the impulse and age of the point it continues, so the solver starts warm.

#include "engine/physics/PlanarBoxAlgorithm.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace physics_test {
namespace {

constexpr float Step = 0.02f;
constexpr float CubeMass = 0.05f;

class PlanarBoxManifoldTest : public ::testing::Test {
protected:
    PlanarBoxManifoldTest() {
        _dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_planarBoxes);
        btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, &_floorShape);
        floorInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        _floor = std::make_unique<btRigidBody>(floorInfo);
        _world.addRigidBody(_floor.get());
        btVector3 inertia;
        _cubeShape.calculateLocalInertia(CubeMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo cubeInfo(CubeMass, nullptr, &_cubeShape, inertia);
        cubeInfo.m_startWorldTransform.setOrigin(btVector3(0, 0.5f, 0.1f));
        _cube = std::make_unique<btRigidBody>(cubeInfo);
        _cube->setLinearFactor(btVector3(1, 1, 0));
        _cube->setAngularFactor(btVector3(0, 0, 1));
        _cube->setActivationState(DISABLE_DEACTIVATION);
        _world.addRigidBody(_cube.get());
    }
    ~PlanarBoxManifoldTest() override {
        _world.removeRigidBody(_cube.get());
        _world.removeRigidBody(_floor.get());
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            _world.stepSimulation(Step, 0, Step);
        }
    }
    const btPersistentManifold* CubeOnFloor() const {
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = _dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() > 0) {
                return m;
            }
        }
        return nullptr;
    }

    engine::PlanarBoxAlgorithm::CreateFunc _planarBoxes;
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    btBoxShape _floorShape{btVector3(20, 0.5f, 2)};
    btBoxShape _cubeShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btRigidBody> _floor;
    std::unique_ptr<btRigidBody> _cube;
};

TEST_F(PlanarBoxManifoldTest, ARestingCubeKeepsTwoPointsThatCarryTheirImpulseFromStepToStep) {
    Steps(100);
    const btPersistentManifold* manifold = CubeOnFloor();
    ASSERT_NE(manifold, nullptr);
    ASSERT_EQ(manifold->getNumContacts(), 2);
    float impulse = 0;
    for (int i = 0; i < 2; ++i) {
        const btManifoldPoint& point = manifold->getContactPoint(i);
        // Born in the first steps and continued ever since, not made anew each step.
        EXPECT_GT(point.getLifeTime(), 90) << i;
        EXPECT_NEAR(point.getDistance(), 0, 0.01f) << i;
        impulse += point.getAppliedImpulse();
    }
    // Together the two points hold the cube's weight over one step.
    EXPECT_NEAR(impulse, CubeMass * 9.81f * Step, 0.1f * CubeMass * 9.81f * Step);
}

TEST_F(PlanarBoxManifoldTest, ASlidingCubeKeepsOnlyThisStepsPoints) {
    Steps(20);
    _cube->setLinearVelocity(btVector3(6, 0, 0));
    _cube->setFriction(0);
    _floor->setFriction(0);
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        const btPersistentManifold* manifold = CubeOnFloor();
        ASSERT_NE(manifold, nullptr) << i;
        EXPECT_LE(manifold->getNumContacts(), 2) << i;
        const btVector3 at = _cube->getWorldTransform().getOrigin();
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
            // Under the cube where this step began (points are found before the step moves it), not
            // where it slid from earlier.
            const btVector3 point = manifold->getContactPoint(k).getPositionWorldOnB();
            EXPECT_LE(std::abs(point.x() - at.x()), 0.5f + 6 * Step + 0.01f) << i << " " << k;
        }
    }
    EXPECT_GT(_cube->getWorldTransform().getOrigin().x(), 3.0f);
}

} // namespace
} // namespace physics_test
