/*
 * Builds small scenes, steps them and reads back transforms, counts, contact lines and overlap
 * queries to see which shape and which body a collider ended up with. The resting tests drop a
 * cube that can move only along y, so the height it stops at measures the top of the shape beneath
 * it. The other tests put colliders on, below or beside rigid bodies and check whether they move
 * with the body or count as still ones. Scene changes are made between steps, and the steps that
 * follow must run before the transforms are compared.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace physics_test {
namespace {

class CollidersTest : public PhysicsFixture {};

// Drops a unit cube from above onto whatever stands at the origin and returns where it comes to rest.
float RestingHeight(PhysicsFixture& f, void (PhysicsFixture::*steps)(float), float dropFrom = 6) {
    // Tests that change the support afterwards look this cube up again by its name, so the name
    // has to stay in step with their Find calls.
    GameObject* cube = GameObject::Create("Dropped");
    cube->GetTransform().SetLocalPosition({0, dropFrom, 0});
    cube->AddComponent<BoxCollider>();
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    // With only y left free the cube can't tip or slide off a round support, and its centre rests
    // half a unit above the support's top.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                       RigidbodyConstraints::FreezePositionZ);
    (f.*steps)(3);
    return cube->GetTransform().Position().y;
}

// The stepping function goes to RestingHeight as a member pointer, so that free function calls no
// stepping member by name.
class RestingTest : public CollidersTest {
public:
    float Rest() { return RestingHeight(*this, &RestingTest::Seconds); }
};

TEST_F(RestingTest, ShapesTakeTheirNodesLossyScale) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* ball = Sphere("Ball", {0, 0, 0}, 0.5f, &parent->GetTransform());
    ball->GetTransform().SetLocalScale({1, 1.5f, 1});
    // The largest axis wins for a sphere: radius 0.5 * 2 * 1.5.
    EXPECT_NEAR(Rest(), 1.5f + 0.5f, 0.03f);
}

TEST_F(RestingTest, ABoxScaledLaterGrowsBeforeTheNextStep) {
    GameObject* block = Box("Block", {0, 0, 0}, {2, 1, 2});
    // The block is 1 high about the origin, so its top is at 0.5 and the cube's centre settles at
    // 1.0.
    float before = Rest();
    EXPECT_NEAR(before, 1.0f, 0.03f);
    // At three times the height the top moves to 1.5, which leaves the cube, spanning 0.5 to 1.5,
    // inside the block. It has to be pushed up to 2.0 within the next second.
    block->GetTransform().SetLocalScale({1, 3, 1});
    Seconds(1);
    EXPECT_NEAR(GameObject::Find("Dropped")->GetTransform().Position().y, 2.0f, 0.03f);
}

TEST_F(RestingTest, CapsuleRadiusSetAtRunTimeTakesEffect) {
    GameObject* bar = GameObject::Create("Bar");
    auto* capsule = bar->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x, so its radius alone sets how high it reaches. Standing
    // along y with height 4 it would reach 2 instead of 0.5.
    capsule->SetDirection(0);
    capsule->SetHeight(4);
    EXPECT_NEAR(Rest(), 0.5f + 0.5f, 0.03f);
    // The diameter becomes 3, still less than the height of 4, so the top is at 1.5 and the cube
    // is lifted from 1.0 to 2.0.
    capsule->SetRadius(1.5f);
    Seconds(1);
    EXPECT_NEAR(GameObject::Find("Dropped")->GetTransform().Position().y, 1.5f + 0.5f, 0.03f);
}

TEST_F(RestingTest, CentreMovesTheShapeInTheNodesSpace) {
    GameObject* block = Box("Block", {0, 0, 0});
    block->GetTransform().SetLocalScale({1, 2, 1});
    block->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    // Centre at 1 * 2 = 2, half height 1: the top is at 3.
    EXPECT_NEAR(Rest(), 3.5f, 0.03f);
}

TEST_F(CollidersTest, SolidCollidersBelowARigidbodyMoveWithItAsOneBody) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* vehicle = GameObject::Create("Vehicle");
    vehicle->GetTransform().SetLocalPosition({0, 5, 0});
    Rigidbody* rb = vehicle->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // The foot's underside is 2 + 0.5 = 2.5 below the vehicle's node, which is the height the
    // vehicle comes to rest at.
    GameObject* foot = Box("Foot", {0, -2, 0}, {1, 1, 1}, &vehicle->GetTransform());
    GameObject* side = Box("Side", {3, 0, 0}, {1, 1, 1}, &vehicle->GetTransform());
    // Moving the centre rather than the node puts the underside 1 + 0.5 = 1.5 below the vehicle, a
    // unit higher than the foot's, so it stays clear of the floor while the foot is there.
    side->GetComponent<BoxCollider>()->SetCenter({0, -1, 0});
    ContactLog* floorLog = Listen(GameObject::Find("Floor"));
    Seconds(3);
    // The foot reaches lowest: it stands on the floor, the body two units above it.
    EXPECT_NEAR(vehicle->GetTransform().Position().y, 2.5f, 0.03f);
    EXPECT_NEAR(foot->GetTransform().Position().y, 0.5f, 0.03f);
    // The contact names the child whose shape touched, while the collision's rigidbody is the one
    // on the parent.
    EXPECT_EQ(lines, (std::vector<std::string>{"Floor collision-enter Foot"}));
    EXPECT_EQ(floorLog->Collisions.at(0).rigidbody, rb);
    // Only the floor counts as still; the foot and the side belong to the vehicle's body.
    EXPECT_EQ(Physics().GetCounts().staticColliders, 1);

    // Without the foot, the side box (its shape one unit below its node) is the lowest part.
    foot->SetActive(false);
    Seconds(2);
    EXPECT_NEAR(vehicle->GetTransform().Position().y, 1.5f, 0.03f);
    EXPECT_EQ(Count("Floor collision-enter Side"), 1);
    EXPECT_EQ(Count("Floor collision-exit Foot"), 0) << "an object made inactive leaves without an Exit";
}

TEST_F(CollidersTest, AColliderAddedUnderAnExistingBodyJoinsIt) {
    GameObject* vehicle = GameObject::Create("Vehicle");
    Rigidbody* rb = Floating(vehicle);
    // Stepping first puts the body into physics without a collider, so the child has to join a
    // body that is already there.
    Seconds(0.1f);
    GameObject* child = Box("Child", {0, 0, 0}, {1, 1, 1}, &vehicle->GetTransform());
    Seconds(0.1f);
    EXPECT_EQ(Physics().GetCounts().staticColliders, 0);
    rb->SetVelocity({1, 0, 0});
    Seconds(1);
    // The child sits at the body's origin, so one second at one unit a second takes it to x = 1. A
    // collider left out of the body would have shown in the still count above.
    EXPECT_NEAR(child->GetTransform().Position().x, 1, 0.03f);
}

// A collider keeps note of whether its own object carries a rigid body; whichever order the two come and go
// in, the cube must fall as that body and land on the floor, never stand as a still collider.
TEST_F(CollidersTest, AColliderMovesWithTheBodyOnItsObjectWhicheverCameFirst) {
    struct Case {
        const char* name;
        void (*make)(GameObject& cube, World& world);
    };
    const Case cases[] = {
        {"body added to the collider",
         [](GameObject& cube, World&) {
             cube.AddComponent<BoxCollider>();
             cube.AddComponent<Rigidbody>();
         }},
        {"collider added to the body",
         [](GameObject& cube, World&) {
             cube.AddComponent<Rigidbody>();
             cube.AddComponent<BoxCollider>();
         }},
        {"body destroyed and another added",
         [](GameObject& cube, World& stepped) {
             cube.AddComponent<BoxCollider>();
             GameObject::Destroy(cube.AddComponent<Rigidbody>());
             // A frame runs between the destruction and the new body here; the next case adds the
             // new body with no frame between.
             stepped.RunHeadlessFrame();
             cube.AddComponent<Rigidbody>();
         }},
        {"body destroyed and another added in the same frame",
         [](GameObject& cube, World&) {
             cube.AddComponent<BoxCollider>();
             GameObject::Destroy(cube.AddComponent<Rigidbody>());
             cube.AddComponent<Rigidbody>();
         }},
    };
    for (const Case& c : cases) {
        // Each case gets its own World, so the counts read at the end include nothing from the
        // case before.
        World fresh;
        Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
        GameObject* cube = GameObject::Create("Cube");
        cube->GetTransform().SetLocalPosition({0, 3, 0});
        c.make(*cube, fresh);
        for (int i = 0; i < 120; ++i) {
            fresh.RunHeadlessFrame();
        }
        EXPECT_NEAR(cube->GetTransform().Position().y, 0.5f, 0.03f) << c.name;
        // The one still collider is the floor. A cube that missed its body would make this 2 and
        // stay at y = 3.
        EXPECT_EQ(fresh.System<PhysicsWorld>().GetCounts().staticColliders, 1) << c.name;
    }
}

TEST_F(CollidersTest, ARigidbodyWithoutCollidersStillFalls) {
    GameObject* go = GameObject::Create("Empty");
    go->GetTransform().SetLocalPosition({0, 10, 0});
    go->AddComponent<Rigidbody>();
    Seconds(1);
    // Free fall for one second covers about 9.81 / 2 = 4.9 units, from 10 to roughly 5.1.
    EXPECT_LT(go->GetTransform().Position().y, 6);
}

TEST_F(CollidersTest, OverlapSphereFindsStillDynamicTriggerAndCompoundColliders) {
    Box("Still", {1, 0, 0});
    Box("Far", {10, 0, 0});
    GameObject* dynamic = Box("Dynamic", {-1, 0, 0});
    Floating(dynamic);
    // The zone reaches down to 1.2 - 0.5 = 0.7, inside the query's radius of 1.
    GameObject* zone = Sphere("Zone", {0, 1.2f, 0}, 0.5f);
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    GameObject* vehicle = GameObject::Create("Vehicle");
    Floating(vehicle);
    Box("Part", {0, -1.2f, 0}, {1, 1, 1}, &vehicle->GetTransform());
    // This part shares a body with the one above but its top is at -9.5, so finding it would mean
    // the query answers for whole bodies instead of single colliders.
    Box("OtherPart", {0, -10, 0}, {1, 1, 1}, &vehicle->GetTransform());

    std::vector<std::string> names;
    for (Collider* c : Physics().OverlapSphere({0, 0, 0}, 1.0f)) {
        names.push_back(c->GetGameObject().Name());
    }
    // Sorting keeps the comparison independent of the order in which the query returns its hits.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Dynamic", "Part", "Still", "Zone"}));
}

TEST_F(CollidersTest, CollidersTakenTogetherUnderDifferentParentsEachFollowTheirOwn) {
    // Queued in one frame, alternating between a body's children and a still, turned node's children, as a
    // flush meets them when cut cubes and standing ones change together.
    GameObject* vehicle = GameObject::Create("Vehicle");
    vehicle->GetTransform().SetLocalPosition({0, 5, 0});
    Rigidbody* rb = Floating(vehicle);
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->GetTransform().SetLocalPosition({10, 0, 0});
    shelf->GetTransform().SetLocalEulerAngles({0, 0, 90});
    GameObject* first = Box("First", {0, 1, 0}, {1, 1, 1}, &vehicle->GetTransform());
    Box("Left", {2, 0, 0}, {1, 1, 1}, &shelf->GetTransform());
    GameObject* second = Box("Second", {0, -1, 0}, {1, 1, 1}, &vehicle->GetTransform());
    Box("Right", {4, 0, 0}, {1, 0.2f, 1}, &shelf->GetTransform());
    rb->SetVelocity({1, 0, 0});
    Seconds(1);

    EXPECT_EQ(Physics().GetCounts().bodies, 1);
    EXPECT_EQ(Physics().GetCounts().staticColliders, 2);
    EXPECT_NEAR(first->GetTransform().Position().x, 1, 0.03f);
    EXPECT_NEAR(second->GetTransform().Position().x, 1, 0.03f);
    // The probe is only 0.05 in radius, so a hit means that a shape really covers the point.
    auto namesAt = [this](Vec3 point) {
        std::vector<std::string> names;
        for (Collider* c : Physics().OverlapSphere(point, 0.05f)) {
            names.push_back(c->GetGameObject().Name());
        }
        return names;
    };
    // The shelf's quarter turn carries its children's x onto the world's y, and the thin one lies across.
    EXPECT_EQ(namesAt({10, 2, 0}), (std::vector<std::string>{"Left"}));
    // Local (4, 0) turned by 90 degrees is (0, 4), and the shelf's own x of 10 is added to it.
    EXPECT_EQ(namesAt({10, 4, 0}), (std::vector<std::string>{"Right"}));
    // Once turned, the 0.2 side lies along x and the box ends at 10.1, short of the probe's edge
    // at 10.25. Unturned it would reach 10.5 and be found.
    EXPECT_EQ(namesAt({10.3f, 4, 0}), (std::vector<std::string>{}));
    // This is where the left box would be if the shelf's position were applied without its turn.
    EXPECT_EQ(namesAt({12, 0, 0}), (std::vector<std::string>{}));
}

} // namespace
} // namespace physics_test
