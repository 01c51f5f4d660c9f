/*
 * Runs bodies through a simulated world and checks where they end up, how fast they move and
 * whether they sleep. A test places its objects, sets up a body or moves a transform, lets time
 * pass through Steps or Seconds, then reads the outcome from the body or the transform. Physics
 * advances in fixed steps of 0.02 s, and the expected numbers are worked from that. Most
 * comparisons allow for the integrator or for contact slop, while locked coordinates and bodies
 * that must not move are compared exactly.
 */
#include "PhysicsFixture.h"

#include "engine/physics/ConstantForce.h"

#include <cmath>

namespace physics_test {
namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, AFallingBodyLandsOnAStillBox) {
    // Centre -0.5 and height 1 put the floor's top at y = 0, so a unit cube lying on it has its
    // centre at 0.5.
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* cube = Box("Cube", {0, 5, 0});
    auto* rb = cube->AddComponent<Rigidbody>();
    Seconds(0.5f);
    // Free fall for half a second: 5 - g t^2 / 2, give or take the integrator.
    EXPECT_NEAR(cube->GetTransform().Position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
    // The 4.5 m drop takes about 0.96 s, so three seconds in total leave the cube two to settle.
    Seconds(2.5f);
    EXPECT_NEAR(cube->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->Velocity().y, 0, 0.05f);
    EXPECT_EQ(rb->Position(), cube->GetTransform().Position());
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedSpeed; // mass 2, a push of 10 along x, after one 0.02 s step
    };
    // Force and Impulse divide by the mass; Force and Acceleration are scaled by the step. The
    // four speeds are 0.1, 0.2, 5 and 10, far enough apart that no mode can pass for another.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        GameObject* go = Box("Cube", {0, 0, 0});
        Rigidbody* rb = Floating(go);
        rb->SetMass(2);
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        // The cube must be gone before the next case puts another in the same place: two
        // overlapping boxes would push each other apart and spoil the speed.
        GameObject::Destroy(go);
        world.RunHeadlessFrame();
    }
}

TEST_F(RigidbodyTest, MassSetRightAfterAddingTheBodyCountsForTheFirstImpulse) {
    GameObject* cube = Box("Cube", {0, 0, 0});
    auto* rb = Floating(cube);
    rb->SetMass(0.05f);
    rb->AddForce({0.1f, 0, 0}, ForceMode::Impulse);
    // Read before any step has run: an impulse changes the velocity at once, by 0.1 / 0.05 = 2.
    // Had the new mass not reached the body yet, the speed would come out different.
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-5f);
    Steps(10);
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(cube->GetTransform().Position().x, 2.0f * 0.2f, 1e-3f);
}

TEST_F(RigidbodyTest, LocksHoldTheirAxesUnderAnObliqueImpulseAndSpin) {
    struct Case {
        RigidbodyConstraints locks;
        bool x, y, z; // which coordinates must stay put
    };
    const Case cases[] = {
        {RigidbodyConstraints::FreezePositionX, true, false, false},
        {RigidbodyConstraints::FreezePositionY, false, true, false},
        {RigidbodyConstraints::FreezePositionZ, false, false, true},
        {RigidbodyConstraints::FreezePosition, true, true, true},
    };
    for (const Case& c : cases) {
        GameObject* cube = Box("Cube", {1, 2, 3});
        Rigidbody* rb = cube->AddComponent<Rigidbody>();
        // With x and y rotation locked as well, the spin set below on all three axes may survive
        // only about z.
        rb->SetConstraints(c.locks | RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationY);
        rb->AddForce({3, 4, 5}, ForceMode::Impulse);
        rb->SetAngularVelocity({2, 3, 4});
        Steps(20);
        Vec3 p = cube->GetTransform().Position();
        // The test works in both directions: a locked coordinate must be exactly where it began,
        // and a free one must have left its start, so a lock that holds too much fails as well.
        EXPECT_EQ(c.x, p.x == 1) << p.x;
        EXPECT_EQ(c.y, p.y == 2) << p.y;
        EXPECT_EQ(c.z, p.z == 3) << p.z;
        // Turning is left only about z: the rotation axis stays on z.
        Quat q = cube->GetTransform().Rotation();
        EXPECT_NEAR(q.x, 0, 1e-5f);
        EXPECT_NEAR(q.y, 0, 1e-5f);
        // A turn about z by an angle a has q.z = sin(a / 2). At 4 rad/s for 0.4 s that is about
        // sin 0.8 = 0.72, less whatever drag takes, so 0.1 only proves that the cube did turn.
        EXPECT_GT(std::fabs(q.z), 0.1f);
        GameObject::Destroy(cube);
        world.RunHeadlessFrame();
    }
}

TEST_F(RigidbodyTest, LockedCubesFallAndStayInTheirPlane) {
    Box("Floor", {0, -0.5f, 0}, {100, 1, 4});
    std::vector<GameObject*> cubes;
    for (int i = 0; i < 6; ++i) {
        // Each cube starts 0.1 above the one below and 0.3 to its side, so they knock and tip as
        // they land. Each also has its own z, from 0 to 0.25, so a lock that pulled them all to
        // one plane would show.
        GameObject* cube = Box("Cube", {0.3f * i, 1.2f + 1.1f * i, 0.05f * i});
        auto* rb = cube->AddComponent<Rigidbody>();
        rb->SetMass(0.05f);
        rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationY);
        cubes.push_back(cube);
    }
    Seconds(4);
    for (int i = 0; i < 6; ++i) {
        Vec3 p = cubes[i]->GetTransform().Position();
        EXPECT_EQ(p.z, 0.05f * i);
        EXPECT_LT(p.y, 6.0f) << "every cube came down";
        // A unit cube cannot have its centre lower than 0.5 above the floor, however it is turned;
        // 0.45 allows for a little penetration.
        EXPECT_GT(p.y, 0.45f) << "and none sank through the floor";
    }
}

TEST_F(RigidbodyTest, DragScalesVelocityByOneMinusDragTimesStepEachStep) {
    struct Case {
        float drag;
        float angularDrag;
    };
    for (Case c : {Case{0, 0}, Case{2, 0.5f}, Case{10, 5}}) {
        GameObject* cube = Box("Cube", {0, 0, 0});
        Rigidbody* rb = Floating(cube);
        rb->SetDrag(c.drag);
        rb->SetAngularDrag(c.angularDrag);
        rb->SetVelocity({10, 0, 0});
        rb->SetAngularVelocity({0, 0, 4});
        Steps(10);
        // Drag 2 keeps 0.96 of the speed each step, so ten steps leave 10 * 0.96^10 = 6.65. A
        // smooth exponential decay would leave 6.70, which the tolerance rejects.
        EXPECT_NEAR(rb->Velocity().x, 10 * std::pow(1 - c.drag * 0.02f, 10.0f), 1e-3f) << c.drag;
        EXPECT_NEAR(rb->AngularVelocity().z, 4 * std::pow(1 - c.angularDrag * 0.02f, 10.0f), 1e-3f) << c.drag;
        GameObject::Destroy(cube);
        world.RunHeadlessFrame();
    }
}

TEST_F(RigidbodyTest, ConstantForceAcceleratesInWorldAndInLocalAxes) {
    GameObject* a = Box("A", {0, 0, 0});
    Floating(a)->SetMass(2);
    a->AddComponent<ConstantForce>()->Force = {4, 0, 0};
    GameObject* b = Box("B", {0, 10, 0});
    b->GetTransform().SetLocalEulerAngles({0, 0, 90});
    Rigidbody* rb = Floating(b);
    rb->SetMass(2);
    // Without the lock any turn of the body would swing its local x axis, and the push with it,
    // away from world y.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    b->AddComponent<ConstantForce>()->RelativeForce = {4, 0, 0};
    // A push of 4 on mass 2 accelerates by 2 m/s², so 25 steps, or half a second, reach 1 m/s.
    Steps(25);
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->Velocity().x, 1.0f, 1e-4f);
    // The object's own x axis points along world y after a quarter turn about z.
    EXPECT_NEAR(rb->Velocity().y, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 0.0f, 1e-4f);

    a->GetComponent<ConstantForce>()->Force = {};
    Steps(10);
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->Velocity().x, 1.0f, 1e-4f) << "no force, no more speed";
}

TEST_F(RigidbodyTest, ConstantForceWakesASleepingBody) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* cube = Box("Cube", {0, 0.5f, 0});
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    Seconds(4);
    // Guards the premise: if the cube were still awake here, its rise would not show that the
    // force woke it.
    ASSERT_TRUE(rb->IsSleeping());
    cube->AddComponent<ConstantForce>()->Force = {0, 30, 0};
    Seconds(0.5f);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(cube->GetTransform().Position().y, 1.0f);
}

TEST_F(RigidbodyTest, WithoutGravityABodyFloats) {
    GameObject* cube = Box("Cube", {0, 3, 0});
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Seconds(1);
    // Exact, because a body with no velocity and no gravity has nothing to add to its position.
    EXPECT_EQ(cube->GetTransform().Position().y, 3);
    rb->SetUseGravity(true);
    Seconds(1);
    // One second of free fall is about 4.9 m, which takes the cube from 3 to about -1.9.
    EXPECT_LT(cube->GetTransform().Position().y, 0);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndCarriesWhatRestsOnIt) {
    GameObject* lift = Box("Lift", {0, 0, 0}, {4, 1, 4});
    Rigidbody* liftBody = lift->AddComponent<Rigidbody>();
    liftBody->SetIsKinematic(true);
    GameObject* cube = Box("Cube", {0, 2, 0});
    cube->AddComponent<Rigidbody>();
    Seconds(2);
    // The lift's top is at 0.5, so the cube rests with its centre at 1.
    EXPECT_NEAR(cube->GetTransform().Position().y, 1.0f, 0.03f);
    EXPECT_EQ(lift->GetTransform().Position(), (Vec3{0, 0, 0})) << "pushed by nothing";
    for (int i = 0; i < 60; ++i) {
        // The lift is moved through its transform, 0.02 a frame, and ends at 59 * 0.02 = 1.18. A
        // cube carried all the way would stand at about 2.18; the bound of 1.8 leaves room for it
        // to lag or settle.
        lift->GetTransform().SetLocalPosition({0, i * 0.02f, 0});
        world.RunHeadlessFrame();
    }
    EXPECT_NEAR(liftBody->Position().y, 59 * 0.02f, 1e-5f);
    EXPECT_GT(cube->GetTransform().Position().y, 1.8f);
}

TEST_F(RigidbodyTest, AKinematicBodyWakesTheSleepingBodiesItMovesInto) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 4});
    GameObject* pusher = Box("Pusher", {-5, 1, 0}, {1, 2, 1});
    pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* cube = Box("Cube", {0, 0.5f, 0});
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    Seconds(4);
    // Every moving body sleeps, and the pusher stands apart: nothing it touched before the move wakes.
    ASSERT_TRUE(rb->IsSleeping());
    // The pusher now spans x from -1.3 to -0.3 and overlaps the cube, whose near face is at -0.5,
    // by 0.2. Getting clear of it moves the cube to about 0.2, past the 0.1 asked for.
    pusher->GetTransform().SetLocalPosition({-0.8f, 1, 0});
    Seconds(0.5f);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(cube->GetTransform().Position().x, 0.1f);
}

TEST_F(RigidbodyTest, ABodyRestingOnAColliderThatGoesAwayWakesAndFalls) {
    struct Case {
        const char* name;
        void (*removeSupport)(GameObject*);
    };
    const Case cases[] = {
        {"deactivated", [](GameObject* s) { s->SetActive(false); }},
        {"destroyed", [](GameObject* s) { GameObject::Destroy(s); }},
        {"made dynamic", [](GameObject* s) { s->AddComponent<Rigidbody>(); }},
        {"moved away",
         [](GameObject* s) {
             s->GetTransform().SetLocalPosition({50, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        // Box takes no world, so the objects belong to the one made last. That is why the frames
        // below are run on this world and not on the fixture's.
        World fresh;
        // The floor's top is at -10, far enough down not to catch the cube before the check at -1.
        Box("Floor", {0, -10.5f, 0}, {10, 1, 10});
        GameObject* support = Box("Support", {0, 0, 0});
        GameObject* cube = Box("Cube", {0, 1, 0});
        Rigidbody* rb = cube->AddComponent<Rigidbody>();
        for (int i = 0; i < 240; ++i) {
            fresh.RunHeadlessFrame();
        }
        ASSERT_TRUE(rb->IsSleeping()) << c.name;
        c.removeSupport(support);
        for (int i = 0; i < 60; ++i) {
            fresh.RunHeadlessFrame();
        }
        // From 1 down to -1 the cube passes right through where the support stood. When the
        // support itself turns dynamic, the two fall together.
        EXPECT_LT(cube->GetTransform().Position().y, -1.0f) << c.name;
    }
}

// The first move leaves the support's broadphase entry and widens it; the later ones stay inside it, where
// nothing in the broadphase changes and only the move itself can wake the body.
TEST_F(RigidbodyTest, ABodyAsleepOnASolidStillColliderFollowsItDownEveryTimeItIsMovedByHand) {
    GameObject* support = Box("Support", {0, 0, 0}, {4, 1, 4});
    GameObject* cube = Box("Cube", {0, 1, 0});
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    for (int move = 1; move <= 3; ++move) {
        // The body has to fall asleep again after each move, or the next round would only test a
        // body that is already awake.
        Seconds(4);
        ASSERT_TRUE(rb->IsSleeping()) << move;
        support->GetTransform().SetLocalPosition({0, -0.1f * static_cast<float>(move), 0});
        Seconds(1);
        // The support drops 0.1 at a time, so the cube belongs at 0.9, 0.8 and 0.7. One left
        // asleep would hang 0.1 too high, well outside the tolerance.
        EXPECT_NEAR(cube->GetTransform().Position().y, 1 - 0.1f * static_cast<float>(move), 0.03f) << move;
    }
}

TEST_F(RigidbodyTest, RemovingTheRigidbodyLeavesAStillColliderThatOthersLandOn) {
    GameObject* cube = Box("Cube", {0, 10, 0});
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    Seconds(0.5f);
    // Only the component is destroyed; the object and its box stay and must turn into a still
    // collider in mid-air.
    GameObject::Destroy(rb);
    world.RunHeadlessFrame();
    float stoppedAt = cube->GetTransform().Position().y;
    Seconds(1);
    EXPECT_EQ(cube->GetTransform().Position().y, stoppedAt);
    EXPECT_EQ(Physics().GetCounts().staticColliders, 1);

    GameObject* dropped = Box("Dropped", {0, stoppedAt + 3, 0});
    dropped->AddComponent<Rigidbody>();
    Seconds(2);
    // Two unit cubes stacked have their centres 1 apart.
    EXPECT_NEAR(dropped->GetTransform().Position().y, stoppedAt + 1, 0.03f);
}

TEST_F(RigidbodyTest, ABodyAskedToGoTakesNoFurtherStep) {
    GameObject* cube = Box("Cube", {0, 10, 0});
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    Seconds(0.2f);
    // As a cut cube comes back from the pool for a new picture: out, in again, and its body asked to go,
    // all before the frame's physics.
    cube->SetActive(false);
    cube->SetActive(true);
    cube->GetTransform().SetLocalPosition({3, 4, 0});
    GameObject::Destroy(rb);
    // The physics step is called directly, without the rest of a frame, so the step itself has to
    // notice that the body was asked to go.
    Physics().FixedStep(world.GetTime().fixedDeltaTime);
    EXPECT_EQ(cube->GetTransform().Position(), (Vec3{3, 4, 0}));
    EXPECT_EQ(Physics().GetCounts().bodies, 0);
    EXPECT_EQ(Physics().GetCounts().staticColliders, 1);
    // One Bullet object and not two: the still collider has replaced the body and does not stand
    // beside it.
    EXPECT_EQ(Physics().GetCounts().bulletObjects, 1);
}

TEST_F(RigidbodyTest, AnInactiveObjectTakesNoPartAndComesBackAtRest) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* cube = Box("Cube", {0, 3, 0});
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    floor->SetActive(false);
    Seconds(1);
    EXPECT_LT(cube->GetTransform().Position().y, 0) << "fell through the inactive floor";

    cube->SetActive(false);
    Vec3 parked = cube->GetTransform().Position();
    Seconds(1);
    EXPECT_EQ(cube->GetTransform().Position(), parked);
    cube->SetActive(true);
    // The cube was falling at nearly 10 m/s when it was put away. No step runs before this read,
    // so the speed must already be gone.
    EXPECT_EQ(rb->Velocity(), (Vec3{})) << "a body that comes back starts at rest";
}

TEST_F(RigidbodyTest, MovingADynamicBodysTransformTeleportsIt) {
    GameObject* cube = Box("Cube", {0, 0, 0});
    Rigidbody* rb = Floating(cube);
    rb->SetVelocity({1, 0, 0});
    Steps(5);
    cube->GetTransform().SetLocalPosition({20, 5, 0});
    Steps(1);
    // The body was at x = 0.1 before the move. The step starts from the new place and adds 1 *
    // 0.02, giving 20.02; a move that the body ignored would give 0.12.
    EXPECT_NEAR(rb->Position().x, 20.02f, 1e-4f);
    EXPECT_NEAR(rb->Position().y, 5, 1e-5f);
    EXPECT_NEAR(rb->Velocity().x, 1, 1e-5f) << "the velocity survives the move";
}

TEST_F(RigidbodyTest, GravityChangesReachSleepingBodiesToo) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* cube = Box("Cube", {0, 0.5f, 0});
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    Seconds(4);
    ASSERT_TRUE(rb->IsSleeping());
    Physics().SetGravity({0, 9.81f, 0});
    // Gravity now points up, but the test wakes the body itself and does not count on the change
    // of gravity to do it.
    rb->WakeUp();
    Seconds(1);
    EXPECT_GT(cube->GetTransform().Position().y, 3);
}

} // namespace
} // namespace physics_test
