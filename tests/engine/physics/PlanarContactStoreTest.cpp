// Planar box pairs keep their points in the contact store instead of their manifolds. The same scene stepped
// in two engine-like worlds, one with a store and one without, must move exactly the same: the store's
// writes, carries, refresh and the solver's reading of them reproduce the manifold path, as does lending
// them to Bullet's solver when a group goes there, and a pair that needs its manifold for a while.

#include "engine/physics/PlanarContactStore.h"
#include "BareLeanWorld.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/PlanarBoxAlgorithm.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace physics_test {
namespace {

constexpr float Step = 0.02f;

// A Bullet world put together as the engine's scene does, with or without a contact store.
class PlanarWorld {
public:
    explicit PlanarWorld(bool withStore) {
        _boxes.store = withStore ? &_store : nullptr;
        _lean.solver.SetStore(withStore ? &_store : nullptr);
        _lean.dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_boxes);
        engine::ConfigureContactSolver(_lean.world.getSolverInfo());
    }
    btRigidBody* Add(float mass, const btVector3& at, float turn, const btVector3& half) {
        _shapes.push_back(std::make_unique<btBoxShape>(half));
        return _lean.Add(*_shapes.back(), mass, at, turn);
    }
    // A cut cube: slides in the x-y plane and turns about z.
    btRigidBody* Cube(const btVector3& at, float turn = 0) {
        btRigidBody* body = Add(0.05f, at, turn, btVector3(0.5f, 0.5f, 0.5f));
        LockToPlane(*body);
        return body;
    }
    btRigidBody* Floor() { return Add(0, {0, -0.5f, 0}, 0, btVector3(20, 0.5f, 2)); }
    void StepOnce() { _lean.StepOnce(Step); }
    // The box tests alone: the bodies stay where they are.
    void DetectContacts() { static_cast<btCollisionWorld&>(_lean.world).performDiscreteCollisionDetection(); }

    const std::vector<std::unique_ptr<btRigidBody>>& Bodies() const { return _lean.bodies; }
    const engine::PlanarContactSolver& Solver() const { return _lean.solver; }
    const engine::PlanarContactStore& Store() const { return _store; }
    // Points the store holds now, over all pairs.
    int StoredPoints() const {
        int points = 0;
        _store.ForEachTouching([&](const engine::StoredPair& pair, int) { points += pair.count; });
        return points;
    }
    // Points the manifolds hold now.
    int ManifoldPoints() const {
        int points = 0;
        for (int i = 0; i < _lean.dispatcher.getNumManifolds(); ++i) {
            points += _lean.dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
        }
        return points;
    }

private:
    engine::PlanarContactStore _store;
    engine::PlanarBoxAlgorithm::CreateFunc _boxes;
    std::vector<std::unique_ptr<btBoxShape>> _shapes;
    BareLeanWorld _lean;
};

// Builds the scene, and after each step may change it (the step's number given).
struct StoreCase {
    const char* name;
    std::function<void(PlanarWorld&)> build;
    std::function<void(PlanarWorld&, int)> between;
    // The scene sends a group to Bullet's solver.
    bool fallsBack;
};

void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

// Cubes dropped in a loose heap, turned a little, that settle and fall asleep.
void Heap(PlanarWorld& world) {
    world.Floor();
    for (int i = 0; i < 12; ++i) {
        const float x = static_cast<float>(i % 4) * 1.05f - 1.5f + 0.2f * static_cast<float>(i / 4);
        const float y = 0.55f + static_cast<float>(i / 4) * 1.1f;
        world.Cube({x, y, 0}, 0.1f * static_cast<float>(i % 3));
    }
}

// Bouncy cubes dropped from a little above the floor: as each one lifts off again, its points outlive the
// breaking distance along the normal before the boxes' bounds part.
void BouncingCubes(PlanarWorld& world) {
    world.Floor()->setRestitution(0.7f);
    for (int i = 0; i < 6; ++i) {
        const float x = 2.0f * static_cast<float>(i) - 5;
        world.Cube({x, 0.52f + 0.03f * static_cast<float>(i), 0}, 0.02f * static_cast<float>(i))
            ->setRestitution(0.7f);
    }
}

// A column of cut cubes beside a cube free to leave the plane: the group goes to Bullet's solver, with the
// column's stored pairs lent to it.
void ColumnBesideAFreeCube(PlanarWorld& world) {
    world.Floor();
    for (int i = 0; i < 3; ++i) {
        world.Cube({0, 0.55f + 1.05f * static_cast<float>(i), 0}, 0.05f * static_cast<float>(i));
    }
    world.Add(0.05f, {6, 0.6f, 0}, 0.2f, btVector3(0.5f, 0.5f, 0.5f));
}

// A resting cube tipped about x for a while (its pair needs the manifold, with the points it held) and set
// upright again (the manifold empties and the pair goes back to the store).
void TipOnce(PlanarWorld& world, int step) {
    btRigidBody& cube = *world.Bodies()[1];
    if (step == 40 || step == 70) {
        btTransform pose = cube.getWorldTransform();
        pose.setRotation(step == 40 ? btQuaternion(btVector3(1, 0, 0), 0.3f) : btQuaternion::getIdentity());
        cube.setWorldTransform(pose);
        cube.activate();
    }
}

void Nothing(PlanarWorld&, int) {}

class PlanarContactStoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(PlanarContactStoreTest, TheStoreMovesEveryBodyExactlyAsTheManifoldsDo) {
    PlanarWorld stored(true);
    PlanarWorld manifolds(false);
    GetParam().build(stored);
    GetParam().build(manifolds);
    int mostStoredPoints = 0;
    for (int step = 0; step < 160; ++step) {
        GetParam().between(stored, step);
        GetParam().between(manifolds, step);
        stored.StepOnce();
        manifolds.StepOnce();
        mostStoredPoints = std::max(mostStoredPoints, stored.StoredPoints());
        for (size_t i = 0; i < stored.Bodies().size(); ++i) {
            const btRigidBody& s = *stored.Bodies()[i];
            const btRigidBody& m = *manifolds.Bodies()[i];
            ASSERT_EQ(s.getWorldTransform().getOrigin(), m.getWorldTransform().getOrigin())
                << "body " << i << " at step " << step;
            ASSERT_EQ(s.getWorldTransform().getRotation(), m.getWorldTransform().getRotation())
                << "body " << i << " at step " << step;
            ASSERT_EQ(s.getLinearVelocity(), m.getLinearVelocity()) << "body " << i << " at step " << step;
            ASSERT_EQ(s.getAngularVelocity(), m.getAngularVelocity()) << "body " << i << " at step " << step;
            ASSERT_EQ(s.getActivationState(), m.getActivationState()) << "body " << i << " at step " << step;
        }
    }
    // Both worlds went the same way because the store held the planar pairs' points, not because both
    // used manifolds.
    EXPECT_GT(mostStoredPoints, 0);
    EXPECT_GT(manifolds.ManifoldPoints(), 0);
    EXPECT_EQ(stored.Solver().FallbackGroups() > 0, GetParam().fallsBack);
    EXPECT_EQ(manifolds.Solver().FallbackGroups(), stored.Solver().FallbackGroups());
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlanarContactStoreTest,
                         ::testing::Values(StoreCase{"Heap", Heap, Nothing, false},
                                           StoreCase{"BouncingCubes", BouncingCubes, Nothing, false},
                                           StoreCase{"ColumnBesideAFreeCube", ColumnBesideAFreeCube, Nothing,
                                                     true},
                                           StoreCase{"CubeTippedAndSetUpright",
                                                     [](PlanarWorld& w) {
                                                         w.Floor();
                                                         w.Cube({0, 0.5f, 0});
                                                     },
                                                     TipOnce, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A heap of cut cubes on a still floor needs no manifold at all: every point is in the store.
TEST(PlanarContactStoreWorldTest, AHeapOfCutCubesLeavesEveryManifoldEmpty) {
    PlanarWorld world(true);
    Heap(world);
    for (int step = 0; step < 60; ++step) {
        world.StepOnce();
        ASSERT_EQ(world.ManifoldPoints(), 0) << step;
    }
    EXPECT_GE(world.StoredPoints(), 2 * 12);
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

// A column of two cubes at rest: each pair holds two points continued since the first steps, whose impulses
// together carry the weight above them over one step.
TEST(PlanarContactStoreWorldTest, AColumnAtRestKeepsTwoStoredPointsAPairThatCarryTheirImpulseAndAge) {
    PlanarWorld world(true);
    const btRigidBody* floor = world.Floor();
    world.Cube({0, 0.5f, 0.1f})->setActivationState(DISABLE_DEACTIVATION);
    world.Cube({0.1f, 1.5f, 0.1f})->setActivationState(DISABLE_DEACTIVATION);
    for (int step = 0; step < 100; ++step) {
        world.StepOnce();
    }
    int pairs = 0;
    world.Store().ForEachTouching([&](const engine::StoredPair& pair, int slot) {
        ++pairs;
        ASSERT_EQ(pair.count, 2);
        const engine::StoredPoint* points = world.Store().Points(slot);
        float impulse = 0;
        for (int i = 0; i < 2; ++i) {
            EXPECT_GT(points[i].lifeTime, 90) << i;
            EXPECT_NEAR(points[i].depth, 0, 0.01f) << i;
            impulse += points[i].applied;
        }
        const bool onFloor = pair.a == floor || pair.b == floor;
        const float weight = (onFloor ? 2 : 1) * 0.05f * 10 * Step;
        EXPECT_NEAR(impulse, weight, 0.1f * weight) << (onFloor ? "floor" : "cubes");
    });
    EXPECT_EQ(pairs, 2);
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

// A stored point's places on A and on B, each in its own box's frame, are where the box test found the point
// on that box: taken back to the world by the bodies' poses they give its two world points, which lie the
// depth apart along the normal. Both a fresh point and one that continues an old point are checked.
TEST(PlanarContactStoreWorldTest, AStoredPointsLocalPlacesAreItsWorldPointsOnEachBox) {
    PlanarWorld world(true);
    world.Floor();
    world.Cube({0.2f, 0.48f, 0.1f}, 0.02f);
    for (const char* pass : {"fresh", "continued"}) {
        world.DetectContacts();
        int points = 0;
        world.Store().ForEachTouching([&](const engine::StoredPair& pair, int slot) {
            const engine::StoredPoint* stored = world.Store().Points(slot);
            for (int i = 0; i < pair.count; ++i) {
                const engine::StoredPoint& p = stored[i];
                ++points;
                EXPECT_LT(p.depth, -0.005f) << pass << " " << i;
                const btVector3 onA = pair.a->getWorldTransform()(p.LocalA());
                const btVector3 onB = pair.b->getWorldTransform()(p.LocalB());
                EXPECT_LT((onA - p.PositionA()).length(), 1e-5f) << pass << " " << i;
                EXPECT_LT((onB - p.PositionB()).length(), 1e-5f) << pass << " " << i;
                EXPECT_LT((p.PositionA() - p.PositionB() - p.Normal() * p.depth).length(), 1e-5f)
                    << pass << " " << i;
            }
        });
        EXPECT_EQ(points, 2) << pass;
    }
}

} // namespace
} // namespace physics_test
