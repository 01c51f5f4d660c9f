// The lean world does some of Bullet's work in ways of its own (one walk over the pairs for the contacts and
// the islands, the damping, a box's bounds); what comes out must be what Bullet's own ways give.

#include "engine/physics/LeanDynamicsWorld.h"
#include "BareLeanWorld.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

namespace physics_test {
namespace {

constexpr float Step = 0.02f;

// A lean world without gravity, put together as the engine's scene does.
class LeanWorld {
public:
    LeanWorld() { _lean.world.setGravity(btVector3(0, 0, 0)); }
    btRigidBody& Box(const btVector3& at, float turn) { return *_lean.Add(_box, 1, at, turn); }
    btRigidBody& Slab(const btVector3& at) { return *_lean.Add(_slab, 1, at, 0); }
    void StepOnce() { _lean.StepOnce(Step); }

private:
    btBoxShape _box{btVector3(0.5f, 0.25f, 0.5f)};
    btBoxShape _slab{btVector3(2, 0.25f, 2)};
    BareLeanWorld _lean;
};

// A still slab under a box that spins in place just above it (their bounds overlap, the boxes never touch):
// the pair joins their islands, so the slab stays awake as long as the box spins; with the box far off, it
// falls asleep after Bullet's two seconds.
bool SlabAwakeAfterFourSeconds(const btVector3& spinnerAt) {
    LeanWorld world;
    btRigidBody& slab = world.Slab({0, 0, 0});
    btRigidBody& spinner = world.Box(spinnerAt, 0);
    spinner.setAngularVelocity(btVector3(0, 3, 0));
    for (int step = 0; step < 200; ++step) {
        world.StepOnce();
    }
    EXPECT_TRUE(spinner.isActive());
    return slab.isActive();
}

TEST(LeanDynamicsWorldTest, AStillBodyWhoseBoundsMeetAMovingOnesStaysAwakeWithIt) {
    EXPECT_TRUE(SlabAwakeAfterFourSeconds({0, 0.53f, 0}));
    EXPECT_FALSE(SlabAwakeAfterFourSeconds({10, 0.53f, 0}));
}

} // namespace
} // namespace physics_test
