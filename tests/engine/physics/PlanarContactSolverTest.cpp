// The planar contact solver against Bullet's own solver: the same scene stepped in two worlds that differ in
// the solver alone must move the same, up to rounding.

#include "engine/physics/PlanarContactSolver.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace physics_test {
namespace {

constexpr float Step = 0.02f;

// A bare Bullet world set up like the engine's, with the solver to compare.
class SolverWorld {
public:
    explicit SolverWorld(std::unique_ptr<btConstraintSolver> solver) : _solver(std::move(solver)) {
        btContactSolverInfo& info = _world.getSolverInfo();
        info.m_numIterations = 6;
        info.m_leastSquaresResidualThreshold = btScalar(1e-6);
        info.m_splitImpulse = 1;
        info.m_splitImpulsePenetrationThreshold = btScalar(-0.2);
    }
    ~SolverWorld() {
        for (auto& body : _bodies) {
            _world.removeRigidBody(body.get());
        }
    }
    btRigidBody* Add(btCollisionShape& shape, float mass, const btVector3& at, float turn = 0) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape.calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_startWorldTransform.setRotation(btQuaternion(btVector3(0, 0, 1), turn));
        _bodies.push_back(std::make_unique<btRigidBody>(info));
        _world.addRigidBody(_bodies.back().get());
        return _bodies.back().get();
    }
    // A cut cube: slides in the x-y plane, turns about z.
    btRigidBody* Planar(btCollisionShape& shape, float mass, const btVector3& at, float turn = 0) {
        btRigidBody* body = Add(shape, mass, at, turn);
        body->setLinearFactor(btVector3(1, 1, 0));
        body->setAngularFactor(btVector3(0, 0, 1));
        body->setActivationState(DISABLE_DEACTIVATION);
        return body;
    }
    void StepOnce() { _world.stepSimulation(Step, 0, Step); }
    const std::vector<std::unique_ptr<btRigidBody>>& Bodies() const { return _bodies; }
    btConstraintSolver& Solver() { return *_solver; }

private:
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, _solver.get(), &_configuration};
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
};

struct Shapes {
    btBoxShape cube{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape floor{btVector3(20, 0.5f, 2)};
    btBoxShape slope{btVector3(6, 0.25f, 2)};
    btCapsuleShapeX capsule{0.45f, 1.1f};
};

// Cubes dropped in a loose heap (some bouncy, some slippery), one sliding down a slope, one sunk into the
// floor, and a floating capsule driven into the heap.
btRigidBody* BuildScene(SolverWorld& world, Shapes& shapes, bool freeCube) {
    btRigidBody* floor = world.Add(shapes.floor, 0, {0, -0.5f, 0});
    floor->setFriction(0.6f);
    floor->setRestitution(0.8f);
    btRigidBody* slope = world.Add(shapes.slope, 0, {-8, 3, 0}, 0.5f);
    slope->setFriction(0.2f);
    for (int i = 0; i < 14; ++i) {
        float x = static_cast<float>(i % 5) * 1.1f - 2.0f + 0.1f * static_cast<float>(i / 5);
        float y = 0.6f + static_cast<float>(i / 5) * 1.2f;
        btRigidBody* cube = world.Planar(shapes.cube, 0.05f, {x, y, 0.1f * static_cast<float>(i % 3)},
                                         0.15f * static_cast<float>(i % 4));
        cube->setRestitution(i % 3 == 0 ? 0.6f : 0);
        cube->setFriction(i % 2 == 0 ? 0.5f : 0.05f);
    }
    world.Planar(shapes.cube, 0.05f, {-9, 5.2f, 0}, 0.5f);
    // Sunk deep into the floor: pushed out by the separate position pass.
    world.Planar(shapes.cube, 0.05f, {8, 0.15f, 0}, 0.2f);
    btRigidBody* vehicle = world.Planar(shapes.capsule, 1, {6, 0.6f, 0});
    vehicle->setAngularFactor(btVector3(0, 0, 0));
    vehicle->setLinearVelocity(btVector3(-3, 0, 0));
    vehicle->setDamping(0.5f, 0);
    if (freeCube) {
        world.Add(shapes.cube, 0.05f, {0, 6, 0}, 0.3f);
    }
    return vehicle;
}

// The largest difference in position, turn and velocity between the two worlds' bodies.
float Difference(const SolverWorld& a, const SolverWorld& b) {
    float largest = 0;
    for (size_t i = 0; i < a.Bodies().size(); ++i) {
        const btRigidBody& p = *a.Bodies()[i];
        const btRigidBody& q = *b.Bodies()[i];
        const btMatrix3x3& turnP = p.getWorldTransform().getBasis();
        const btMatrix3x3& turnQ = q.getWorldTransform().getBasis();
        largest = std::max({largest,
                            (p.getWorldTransform().getOrigin() - q.getWorldTransform().getOrigin()).length(),
                            (turnP.getColumn(0) - turnQ.getColumn(0)).length(),
                            (turnP.getColumn(1) - turnQ.getColumn(1)).length(),
                            (p.getLinearVelocity() - q.getLinearVelocity()).length() * Step,
                            (p.getAngularVelocity() - q.getAngularVelocity()).length() * Step});
    }
    return largest;
}

class PlanarContactSolverTest : public ::testing::TestWithParam<bool> {};

TEST_P(PlanarContactSolverTest, MovesEveryBodyAsBulletsOwnSolverDoes) {
    const bool freeCube = GetParam();
    Shapes shapes;
    auto planar = std::make_unique<engine::PlanarContactSolver>();
    engine::PlanarContactSolver& solver = *planar;
    SolverWorld ours(std::move(planar));
    SolverWorld bullets(std::make_unique<btSequentialImpulseConstraintSolver>());
    const btRigidBody* vehicle = BuildScene(ours, shapes, freeCube);
    BuildScene(bullets, shapes, freeCube);
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        ours.StepOnce();
        bullets.StepOnce();
        largest = std::max(largest, Difference(ours, bullets));
    }
    // Rounding differs (three float components against Bullet's vectors); anything wrong in a row shows up
    // as centimetres within a few steps.
    EXPECT_LT(largest, 1e-4f);
    // The heap did move: the comparison is not of bodies standing still.
    EXPECT_LT(vehicle->getWorldTransform().getOrigin().x(), 5.0f);
    if (freeCube) {
        // A body free to leave the plane is not this solver's to move: its whole group goes to Bullet's.
        EXPECT_GT(solver.FallbackGroups(), 0);
    } else {
        EXPECT_GT(solver.PlanarGroups(), 0);
        EXPECT_EQ(solver.FallbackGroups(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(PlanarOrNot, PlanarContactSolverTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "WithAFreeBody" : "AllPlanar"; });

} // namespace
} // namespace physics_test
