#include "PhysicsFixture.h"

#include "engine/core/Random.h"
#include <cmath>

namespace physics_test {
namespace {

class PlanarContactsTest : public PhysicsFixture {
protected:
    // A cut cube: moves in the x-y plane, turns about z only.
    Rigidbody* Cut(GameObject* go) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(0.05f);
        rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationY);
        return rb;
    }
};

TEST_F(PlanarContactsTest, ACubeSlidesDownASlopeTurnedAboutZWithoutSinkingIn) {
    GameObject* slope = Box("Slope", {0, 0, 0}, {20, 1, 4});
    slope->GetTransform().SetLocalEulerAngles({0, 0, 30});
    // Just above the slope's top face, near its upper end.
    Vec3 up = slope->GetTransform().Rotation() * Vec3{0, 1, 0};
    Vec3 along = slope->GetTransform().Rotation() * Vec3{1, 0, 0};
    GameObject* cube = Box("Cube", along * 4 + up * 1.05f);
    cube->GetTransform().SetLocalEulerAngles({0, 0, 30});
    Cut(cube);
    float minHeight = 10;
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        minHeight = std::min(minHeight, Vec3::Dot(cube->GetTransform().Position(), up));
    }
    // Steeper than friction holds: it goes downhill, resting on the face (half slope plus half cube) all
    // along.
    EXPECT_LT(Vec3::Dot(cube->GetTransform().Position(), along), 3.5f);
    EXPECT_GT(minHeight, 0.96f);
}

TEST_F(PlanarContactsTest, AColumnOfCutCubesStandsAndFallsAsleep) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 4});
    std::vector<GameObject*> column;
    engine::RandomStream random(3);
    for (int i = 0; i < 10; ++i) {
        column.push_back(Box("Cube", {0, 0.5f + i * 1.0f, random.Range(0.0f, 0.3f)}));
        Cut(column.back());
    }
    Seconds(5);
    // With a handful of solver passes a column leans a little (as Bullet's own box test does too), but it
    // stands.
    for (int i = 0; i < 10; ++i) {
        Vec3 p = column[i]->GetTransform().Position();
        EXPECT_NEAR(p.x, 0, 0.03f * (i + 1)) << i;
        EXPECT_NEAR(p.y, 0.5f + i, 0.05f) << i;
        EXPECT_TRUE(column[i]->GetComponent<Rigidbody>()->IsSleeping()) << i;
    }
}

TEST_F(PlanarContactsTest, APileOfCutCubesSettlesAboveTheFloorAndSleeps) {
    Box("Floor", {10, -0.5f, 0.15f}, {40, 1, 4});
    Box("Left", {-1.5f, 10, 0.15f}, {1, 20, 4});
    Box("Right", {21.5f, 10, 0.15f}, {1, 20, 4});
    engine::RandomStream random(5);
    std::vector<Rigidbody*> cubes;
    for (int k = 0; k < 160; ++k) {
        cubes.push_back(Cut(Box("Cube", {(k % 20) + random.Range(-0.25f, 0.25f), 0.5f + (k / 20) * 1.05f,
                                         random.Range(0.0f, 0.3f)})));
    }
    Seconds(10);
    for (Rigidbody* rb : cubes) {
        EXPECT_GT(rb->Position().y, 0.45f);
        EXPECT_TRUE(rb->IsSleeping());
    }
    EXPECT_EQ(Physics().GetCounts().awakeBodies, 0);
}

// The picture turns every cube a few degrees about y and a cut cube keeps that turn: it must settle and
// sleep like an unturned one, and go on showing its turn about y while it spins about z.
TEST_F(PlanarContactsTest, APileOfCubesTurnedAboutYSettlesSleepsAndKeepsItsTurn) {
    Box("Floor", {10, -0.5f, 0.15f}, {40, 1, 4});
    Box("Left", {-1.5f, 10, 0.15f}, {1, 20, 4});
    Box("Right", {21.5f, 10, 0.15f}, {1, 20, 4});
    std::mt19937 random(9);
    std::uniform_real_distribution<float> depth(0, 0.3f);
    std::uniform_real_distribution<float> jitter(-0.25f, 0.25f);
    std::uniform_real_distribution<float> turn(-8, 8);
    struct Cube {
        GameObject* go;
        Rigidbody* rb;
        float turnAboutY;
    };
    std::vector<Cube> cubes;
    for (int k = 0; k < 160; ++k) {
        GameObject* go = Box("Cube", {(k % 20) + jitter(random), 0.5f + (k / 20) * 1.05f, depth(random)});
        const float y = turn(random);
        go->GetTransform().SetLocalEulerAngles({0, y, 0});
        cubes.push_back({go, Cut(go), y});
    }
    Seconds(10);
    for (const Cube& c : cubes) {
        EXPECT_GT(c.rb->Position().y, 0.45f);
        EXPECT_TRUE(c.rb->IsSleeping());
        // The node's turn is the body's spin about world z followed by the cube's own turn about y.
        const Quat q = c.go->GetTransform().Rotation();
        const Vec3 depthAxis = q * Vec3{0, 0, 1};
        EXPECT_NEAR(depthAxis.z, std::cos(c.turnAboutY * Deg2Rad), 1e-4f);
        EXPECT_NEAR(c.rb->Rotation().x, q.x, 1e-6f);
        EXPECT_NEAR(c.rb->Rotation().y, q.y, 1e-6f);
    }
    EXPECT_EQ(Physics().GetCounts().awakeBodies, 0);
}

// Its collision shape is the squared box: turned 8 degrees about y the cube would reach 0.565 along x, but
// it comes to rest against a wall half a side away.
TEST_F(PlanarContactsTest, ACubeTurnedAboutYCollidesAsTheSquaredBox) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 4});
    Box("Wall", {-3.5f, 5, 0}, {1, 10, 4});
    GameObject* cube = Box("Cube", {0, 0.5f, 0});
    cube->GetTransform().SetLocalEulerAngles({0, 8, 0});
    Rigidbody* rb = Cut(cube);
    rb->SetVelocity({-6, 0, 0});
    Seconds(3);
    EXPECT_NEAR(rb->Position().x, -2.5f, 0.01f);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.01f);
    EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(PlanarContactsTest, BoxesFreeToTurnInThreeDimensionsStillCollide) {
    // The floor is tilted about x, so the flat shortcut does not apply; Bullet's own box test takes over.
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->GetTransform().SetLocalEulerAngles({10, 0, 0});
    GameObject* cube = Box("Cube", {0, 2, 0});
    cube->AddComponent<Rigidbody>();
    Seconds(1);
    // It landed on the tilted face instead of falling through, and tipped over to lie flat on it.
    EXPECT_GT(cube->GetTransform().Position().y, 0.2f);
    EXPECT_LT(cube->GetTransform().Position().y, 0.8f);
    EXPECT_NEAR(std::fabs(cube->GetTransform().Rotation().x), std::sin(5 * Deg2Rad), 0.02f);
}

TEST_F(PlanarContactsTest, ATriggerTurnedAboutZIsTestedAsTheTurnedBox) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetTransform().SetLocalEulerAngles({0, 0, 45});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    Listen(zone);
    // The turned square reaches 1.41 along the axes but only 0.71 along the diagonals, where its bounds end
    // at 1.41.
    GameObject* corner = Box("Corner", {1.25f, 1.25f, 0}, {0.2f, 0.2f, 0.2f});
    Floating(corner);
    GameObject* tip = Box("Tip", {1.45f, 0, 0}, {0.2f, 0.2f, 0.2f});
    Floating(tip);
    Steps(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone enter Tip"}));
}

} // namespace
} // namespace physics_test
