#include "PhysicsFixture.h"

#include "engine/core/Random.h"
#include <cmath>
#include <cstring>

namespace physics_test {
namespace {

// A hash of every cube's pose after a few seconds of a small level: cubes cut from a picture fall onto a
// floor, pile up and get whirled by impulses.
uint64_t HashOf(const std::vector<GameObject*>& cubes) {
    uint64_t hash = 1469598103934665603ull;
    for (GameObject* cube : cubes) {
        Vec3 p = cube->GetTransform().Position();
        Quat q = cube->GetTransform().Rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
    }
    return hash;
}

uint64_t RunLevel(int steps) {
    World world;
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform().SetLocalPosition({4, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 4});
    GameObject* picture = GameObject::Create("Picture");
    picture->GetTransform().SetLocalPosition({0, 3, 0});
    engine::RandomStream random(11);
    std::vector<GameObject*> cubes;
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 8; ++i) {
            GameObject* cube = GameObject::Create("Cube", &picture->GetTransform());
            cube->GetTransform().SetLocalPosition(
                {static_cast<float>(i), static_cast<float>(j), random.Range(0.0f, 0.3f)});
            cube->AddComponent<BoxCollider>();
            cubes.push_back(cube);
        }
    }
    for (int s = 0; s < steps; ++s) {
        // Cut one cube a step from the bottom rows, and whirl the cut ones now and then.
        if (s < 40) {
            auto* rb = cubes[s]->AddComponent<Rigidbody>();
            rb->SetMass(0.05f);
            rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                               RigidbodyConstraints::FreezeRotationY);
        }
        if (s % 10 == 0) {
            for (int i = 0; i < std::min(s, 40); i += 3) {
                cubes[i]->GetComponent<Rigidbody>()->AddForce({0.01f, 0.02f, 0}, ForceMode::Impulse);
            }
        }
        world.System<PhysicsWorld>().FixedStep(0.02f);
    }
    return HashOf(cubes);
}

TEST(DeterminismTest, TheSameLevelGivesTheSamePosesEveryRun) {
    uint64_t first = RunLevel(300);
    EXPECT_EQ(first, RunLevel(300));
    EXPECT_NE(first, RunLevel(299)) << "the hash sees the motion";
}

// The digest the run report carries, after a box starting at `x` has fallen onto a floor and settled.
uint64_t DigestAfterFall(float x) {
    World world;
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider>()->SetSize({10, 1, 4});
    GameObject* box = GameObject::Create("Cube");
    box->GetTransform().SetLocalPose({x, 2, 0}, Quat::Euler({0, 0, 20}), Vec3::One());
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    for (int s = 0; s < 60; ++s) {
        world.System<PhysicsWorld>().FixedStep(0.02f);
    }
    return world.System<PhysicsWorld>().StateDigest();
}

TEST(DeterminismTest, TheStateDigestIsTheSameForTheSameStepsAndSeesOneBitOfDrift) {
    uint64_t digest = DigestAfterFall(0.5f);
    EXPECT_EQ(digest, DigestAfterFall(0.5f));
    EXPECT_NE(digest, DigestAfterFall(std::nextafter(0.5f, 1.0f)));
}

} // namespace
} // namespace physics_test
