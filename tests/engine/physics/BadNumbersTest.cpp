// Numbers that are not finite never reach the simulation: the component refuses them (and says so once),
// and the contact solver stops one that got in anyway before it spreads through a pile.

#include "PhysicsFixture.h"
#include "engine/physics/PlanarContactSolver.h"
#include "support/LogCapture.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace physics_test {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A row of cut cubes resting on a floor, side by side, so a broken one touches its neighbours.
class BadNumbersTest : public PhysicsFixture {
protected:
    void SetUp() override {
        // The floor is 1 thick and centred at y -0.5, so its top lies at 0 and the cubes' centres
        // at 0.5.
        Box("Floor", {0, -0.5f, 0}, {20, 1, 4});
        for (int i = 0; i < 5; ++i) {
            GameObject* go = Box("Cube" + std::to_string(i), {i * 1.0f, 0.5f, 0});
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetMass(0.05f);
            // Leaves movement in x and y and rotation about z, so the row stays in one plane.
            rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                               RigidbodyConstraints::FreezeRotationY);
            cubes.push_back(rb);
        }
        // Lets the contacts settle, so that the places the tests record are places of rest.
        Steps(5);
    }
    std::vector<Rigidbody*> cubes;
};

struct BadInput {
    const char* name;
    std::function<void(Rigidbody&)> give;
};

TEST_F(BadNumbersTest, ABadNumberIsRefusedSaidOnceAndTheOthersStayPut) {
    const BadInput inputs[] = {
        {"velocity",
         [](Rigidbody& rb) {
             rb.SetVelocity({NaN, 0, 0});
         }},
        {"angular velocity",
         [](Rigidbody& rb) {
             rb.SetAngularVelocity({0, 0, Inf});
         }},
        {"force",
         [](Rigidbody& rb) {
             rb.AddForce({0, NaN, 0});
         }},
        {"impulse",
         [](Rigidbody& rb) {
             rb.AddForce({Inf, 0, 0}, ForceMode::Impulse);
         }},
        {"velocity change",
         [](Rigidbody& rb) {
             rb.AddForce({0, -Inf, 0}, ForceMode::VelocityChange);
         }},
        {"acceleration",
         [](Rigidbody& rb) {
             rb.AddForce({NaN, NaN, 0}, ForceMode::Acceleration);
         }},
        {"mass", [](Rigidbody& rb) { rb.SetMass(NaN); }},
        {"drag", [](Rigidbody& rb) { rb.SetDrag(Inf); }},
        {"position",
         [](Rigidbody& rb) {
             rb.GetTransform().SetPosition({NaN, 0.5f, 0});
         }},
    };
    for (const BadInput& input : inputs) {
        SCOPED_TRACE(input.name);
        Rigidbody& target = *cubes[2];
        std::vector<Vec3> before;
        for (Rigidbody* rb : cubes) {
            before.push_back(rb->Position());
        }
        const Vec3 velocity = target.Velocity();
        const float mass = target.Mass();
        // The capture is new for each row but the body is the same for all, and it reports a
        // refusal only once. Later rows may therefore log nothing, so the check below allows at
        // most one line.
        testing_support::LogCapture log;
        input.give(target);
        // Given twice, so that a report on each refusal would show up as a second line.
        input.give(target);
        // Compared exactly and before any step, since a step may change the velocity through
        // gravity and contacts.
        EXPECT_EQ(target.Velocity(), velocity);
        EXPECT_EQ(target.Mass(), mass);
        // A bad number that got in would need steps to pass from cube to cube through the
        // contacts, so all five are checked afterwards.
        Steps(20);
        for (size_t i = 0; i < cubes.size(); ++i) {
            EXPECT_TRUE(Finite(cubes[i]->Position()) && Finite(cubes[i]->Velocity())) << i;
            EXPECT_NEAR((cubes[i]->Position() - before[i]).Length(), 0, 0.01f) << i;
        }
        // Said once for the body, whatever came after.
        EXPECT_LE(log.Lines.size(), 1u);
    }
}

TEST_F(BadNumbersTest, TheFirstRefusalNamesTheObjectAndWhatWasRefused) {
    testing_support::LogCapture log;
    cubes[1]->SetVelocity({NaN, 0, 0});
    // A refusal of another kind on the same body adds no line: the report is once for a body, not
    // once for each kind of input.
    cubes[1]->AddForce({Inf, 0, 0});
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_EQ(log.Lines[0],
              "Rigidbody on Cube1: a velocity that is not a finite number refused; the old value stays");
}

TEST_F(BadNumbersTest, AStillColliderKeepsItsPlaceWhenMovedToABadOne) {
    // The shelf gets no Rigidbody, so its collider is moved through the transform alone. Its
    // underside at y 2.9 is well above the cubes.
    GameObject* shelf = Box("Shelf", {2, 3, 0}, {6, 0.2f, 4});
    testing_support::LogCapture log;
    // The bad place stands for three steps and is still reported once; going back to a finite
    // place must add no line.
    shelf->GetTransform().SetPosition({2, Inf, 0});
    Steps(3);
    shelf->GetTransform().SetPosition({2, 3, 0});
    EXPECT_EQ(log.Lines.size(), 1u);
    for (Rigidbody* rb : cubes) {
        EXPECT_TRUE(Finite(rb->Position()));
    }
}

// The solver's own guard, for a number that reached a Bullet body from inside: a bare world with the planar
// solver, a row of cubes on a floor, and one cube given a velocity that is not finite directly.
TEST(BadNumbersSolverTest, ABodyThatCameInBrokenIsStoppedBeforeItSpreads) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    engine::PlanarContactSolver solver;
    // The world keeps pointers to the four objects above, so they are declared first and destroyed
    // after it.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    btBoxShape cube(btVector3(0.5f, 0.5f, 0.5f));
    btBoxShape floorShape(btVector3(20, 0.5f, 2));
    // A mass of 0 makes a body static in Bullet. There is no motion state, so the place is set on
    // the body itself.
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
    floor.getWorldTransform().setOrigin(btVector3(0, -0.5f, 0));
    world.addRigidBody(&floor);
    std::vector<std::unique_ptr<btRigidBody>> cubes;
    for (int i = 0; i < 6; ++i) {
        btVector3 inertia;
        cube.calculateLocalInertia(0.05f, inertia);
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0.05f, nullptr, &cube, inertia));
        // Centres 1 apart with half sizes of 0.5 make the faces touch, so each cube has a
        // neighbour to pass a bad number to.
        body->getWorldTransform().setOrigin(btVector3(i * 1.0f, 0.5f, 0));
        body->setLinearFactor(btVector3(1, 1, 0));
        body->setAngularFactor(btVector3(0, 0, 1));
        world.addRigidBody(body.get());
        cubes.push_back(std::move(body));
    }
    for (int s = 0; s < 5; ++s) {
        // With 0 as the most substeps, Bullet takes exactly one step of the given length for each
        // call.
        world.stepSimulation(0.02f, 0, 0.02f);
    }
    testing_support::LogCapture log;
    // Set on the Bullet body directly, this goes past the checks of the Rigidbody component. One
    // cube is broken in its linear velocity and its neighbour in its angular velocity, so both
    // kinds have to be caught.
    cubes[2]->setLinearVelocity(btVector3(NaN, 0, 0));
    cubes[3]->setAngularVelocity(btVector3(0, 0, Inf));
    for (int s = 0; s < 20; ++s) {
        world.stepSimulation(0.02f, 0, 0.02f);
    }
    for (size_t i = 0; i < cubes.size(); ++i) {
        const btVector3& p = cubes[i]->getWorldTransform().getOrigin();
        const btVector3& v = cubes[i]->getLinearVelocity();
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(v.x()) &&
                    std::isfinite(v.y()))
            << i;
    }
    // Two are cubes 2 and 3, each counted once over the 20 steps; a higher count would mean that a
    // neighbour broke too or that one was counted again. Both share a single log line.
    EXPECT_EQ(solver.RefusedBodies(), 2);
    EXPECT_EQ(log.Lines.size(), 1u);
    // The cubes are declared after the world and so are freed before it. They have to leave it
    // first, or its destructor would walk over freed bodies.
    for (auto& body : cubes) {
        world.removeRigidBody(body.get());
    }
    world.removeRigidBody(&floor);
}

} // namespace
} // namespace physics_test
