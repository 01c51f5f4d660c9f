// The planar contact solver against Bullet's own solver: the same scene stepped in two worlds that differ in
// the solver alone must move the same, up to rounding.

#include "engine/physics/PlanarContactSolver.h"
#include "BareBulletBodies.h"
#include "engine/physics/BulletScene.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace physics_test {
namespace {

constexpr float Step = 0.02f;

// A bare Bullet world set up like the engine's, with the solver to compare.
class SolverWorld {
public:
    explicit SolverWorld(std::unique_ptr<btConstraintSolver> solver) : _solver(std::move(solver)) {
        engine::ConfigureContactSolver(_world.getSolverInfo());
    }
    ~SolverWorld() {
        for (auto& body : _bodies) {
            _world.removeRigidBody(body.get());
        }
    }
    btRigidBody* Add(btCollisionShape& shape, float mass, const btVector3& at, float turn = 0) {
        return AddBody(_world, _bodies, shape, mass, at, turn);
    }
    // A cut cube: slides in the x-y plane, turns about z.
    btRigidBody* Planar(btCollisionShape& shape, float mass, const btVector3& at, float turn = 0) {
        btRigidBody* body = Add(shape, mass, at, turn);
        LockToPlane(*body);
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

// Each step, the contact solve runs twice on the same bodies and manifolds: Bullet's solver, then the
// planar one from the same state. The world goes on from Bullet's result, so every comparison starts from
// the same state however far the two would drift apart when each went its own way.
class TwinSolveWorld : public btDiscreteDynamicsWorld {
public:
    TwinSolveWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                   btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, &_bullets, configuration) {
        btContactSolverInfo& info = getSolverInfo();
        info.m_numIterations = 6;
        info.m_leastSquaresResidualThreshold = btScalar(1e-6);
        info.m_splitImpulse = 1;
        info.m_splitImpulsePenetrationThreshold = btScalar(-0.2);
    }
    // Per step, the largest difference in any body's velocity (spin at half a metre from the centre, and the
    // position change of the separate pass, per second).
    std::vector<float> Differences;
    int LargestGroup = 0;
    engine::PlanarContactSolver Planar;

protected:
    struct Snapshot {
        std::vector<btTransform> poses;
        std::vector<btVector3> linear, angular;
        std::vector<btManifoldPoint> points;
    };
    void solveConstraints(btContactSolverInfo& info) override {
        std::vector<btCollisionObject*> bodies;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            if (m_nonStaticRigidBodies[i]->isActive()) {
                bodies.push_back(m_nonStaticRigidBodies[i]);
            }
        }
        std::vector<btPersistentManifold*> manifolds;
        for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i) {
            manifolds.push_back(m_dispatcher1->getManifoldByIndexInternal(i));
        }
        if (bodies.empty()) {
            return;
        }
        LargestGroup = std::max(LargestGroup, static_cast<int>(manifolds.size()));
        const Snapshot before = Take(bodies, manifolds);
        _bullets.solveGroup(bodies.data(), static_cast<int>(bodies.size()), manifolds.data(),
                            static_cast<int>(manifolds.size()), nullptr, 0, info, nullptr, m_dispatcher1);
        const Snapshot bullets = Take(bodies, manifolds);
        Restore(before, bodies, manifolds);
        Planar.solveGroup(bodies.data(), static_cast<int>(bodies.size()), manifolds.data(),
                          static_cast<int>(manifolds.size()), nullptr, 0, info, nullptr, m_dispatcher1);
        const Snapshot ours = Take(bodies, manifolds);
        float largest = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            largest = std::max({largest, (ours.linear[i] - bullets.linear[i]).length(),
                                (ours.angular[i] - bullets.angular[i]).length() * 0.5f,
                                (ours.poses[i].getOrigin() - bullets.poses[i].getOrigin()).length() / Step});
        }
        Differences.push_back(largest);
        Restore(bullets, bodies, manifolds);
    }

private:
    static Snapshot Take(const std::vector<btCollisionObject*>& bodies,
                         const std::vector<btPersistentManifold*>& manifolds) {
        Snapshot s;
        for (btCollisionObject* object : bodies) {
            const btRigidBody* rb = btRigidBody::upcast(object);
            s.poses.push_back(rb->getWorldTransform());
            s.linear.push_back(rb->getLinearVelocity());
            s.angular.push_back(rb->getAngularVelocity());
        }
        for (btPersistentManifold* m : manifolds) {
            for (int p = 0; p < m->getNumContacts(); ++p) {
                s.points.push_back(m->getContactPoint(p));
            }
        }
        return s;
    }
    static void Restore(const Snapshot& s, const std::vector<btCollisionObject*>& bodies,
                        const std::vector<btPersistentManifold*>& manifolds) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            btRigidBody* rb = btRigidBody::upcast(bodies[i]);
            rb->setWorldTransform(s.poses[i]);
            rb->setLinearVelocity(s.linear[i]);
            rb->setAngularVelocity(s.angular[i]);
        }
        size_t k = 0;
        for (btPersistentManifold* m : manifolds) {
            for (int p = 0; p < m->getNumContacts(); ++p) {
                m->getContactPoint(p) = s.points[k++];
            }
        }
    }
    btSequentialImpulseConstraintSolver _bullets;
};

struct TwinCase {
    const char* name;
    int cubes;
    int columns;
};

class PlanarSolverStepByStepTest : public ::testing::TestWithParam<TwinCase> {};

// A pile of cut cubes dropped in loose rows between two walls, some bouncy and some slippery, and a floating
// capsule driven into it; the big one has far more than 256 manifolds in its one group.
TEST_P(PlanarSolverStepByStepTest, EveryStepMovesTheBodiesAsBulletsSolverWould) {
    const TwinCase& c = GetParam();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    TwinSolveWorld world(&dispatcher, &broadphase, &configuration);
    Shapes shapes;
    btBoxShape wall(btVector3(0.5f, 10, 2));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](btCollisionShape& shape, float mass, const btVector3& at, float turn) {
        btRigidBody* body = AddBody(world, bodies, shape, mass, at, turn);
        if (mass > 0) {
            LockToPlane(*body);
        }
        return body;
    };
    add(shapes.floor, 0, {0, -0.5f, 0}, 0)->setFriction(0.6f);
    const float half = 0.55f * static_cast<float>(c.columns);
    add(wall, 0, {-half - 0.5f, 10, 0}, 0);
    add(wall, 0, {half + 0.5f, 10, 0}, 0);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    for (int i = 0; i < c.cubes; ++i) {
        const float x = -half + 0.55f + 1.1f * static_cast<float>(i % c.columns) + jitter(random);
        const float y = 0.6f + 1.1f * static_cast<float>(i / c.columns);
        btRigidBody* cube = add(shapes.cube, 0.05f, {x, y, 0.1f * static_cast<float>(i % 3)}, jitter(random));
        cube->setRestitution(i % 4 == 0 ? 0.5f : 0);
        cube->setFriction(i % 3 == 0 ? 0.05f : 0.5f);
    }
    btRigidBody* vehicle = add(shapes.capsule, 1, {half - 1, 0.6f, 0}, 0);
    vehicle->setAngularFactor(btVector3(0, 0, 0));
    vehicle->setLinearVelocity(btVector3(-3, 0, 0));
    for (int s = 0; s < 80; ++s) {
        world.stepSimulation(Step, 0, Step);
    }
    // Rounding differs (three float components against Bullet's vectors), and now and then it tips a
    // decision that has a threshold (the solver's early stop, a bounce's least speed) the other way for a
    // body or two; a wrong row would show up as centimetres per second in every step.
    std::vector<float> sorted = world.Differences;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted.size(), 80u);
    EXPECT_LT(sorted[40], 1e-4f);
    EXPECT_LT(sorted[75], 1e-3f);
    EXPECT_LT(sorted.back(), 0.03f);
    EXPECT_GT(world.Planar.PlanarGroups(), 60);
    EXPECT_EQ(world.Planar.FallbackGroups(), 0);
    if (c.cubes > 200) {
        EXPECT_GT(world.LargestGroup, 256);
    }
    for (auto& body : bodies) {
        world.removeRigidBody(body.get());
    }
}

INSTANTIATE_TEST_SUITE_P(Piles, PlanarSolverStepByStepTest,
                         ::testing::Values(TwinCase{"Small", 24, 6},
                                           TwinCase{"BiggerThan256Manifolds", 300, 30}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace physics_test
