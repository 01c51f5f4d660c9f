// A still collider that is not solid, and surface friction.

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace engine;

namespace {

// Notes the name of whatever enters the trigger on its object. A multiset keeps repeats, so a box
// reported twice is seen as two entries and not merged into one.
struct Entries : Behaviour {
    std::multiset<std::string> names;
    void OnTriggerEnter(Collider& other) override { names.insert(other.GetGameObject().Name()); }
};

GameObject* MakeBox(const char* name, Vec3 position, Vec3 scale) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetLocalPose(position, Quat::Identity(), scale);
    go->AddComponent<BoxCollider>();
    return go;
}

// The falling object carries two spheres: its own solid one, which must pass the still box and
// stop on the floor, and a trigger on a child that moves with it and must notice both. The floor's
// top is at -9.5, so a body lying on it is between the two height bounds.
TEST(StillColliderSettingsTest, ANonSolidStillColliderLetsBodiesFallThroughButMovingTriggersFindIt) {
    World world;
    GameObject* still = MakeBox("Still", {0, 0, 0}, {4, 1, 4});
    still->GetComponent<BoxCollider>()->SetSolidWhenStill(false);
    MakeBox("Floor", {0, -10, 0}, {20, 1, 20});
    GameObject* falling = GameObject::Create("Falling");
    falling->GetTransform().SetLocalPosition({0, 3, 0});
    falling->AddComponent<SphereCollider>();
    falling->AddComponent<Rigidbody>();
    GameObject* zone = GameObject::Create("Zone", &falling->GetTransform());
    zone->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* entries = zone->AddComponent<Entries>();
    for (int i = 0; i < 180; ++i) {
        world.RunHeadlessFrame();
    }
    EXPECT_LT(falling->GetTransform().Position().y, -8) << "fell past the still box onto the floor";
    EXPECT_GT(falling->GetTransform().Position().y, -10) << "the floor, solid, stopped it";
    EXPECT_EQ(entries->names.count("Still"), 1u) << "the trigger it carries met the still box once";
    EXPECT_EQ(entries->names.count("Floor"), 1u);
}

TEST(StillColliderSettingsTest, ASolidStillColliderStopsTheSameBody) {
    World world;
    MakeBox("Still", {0, 0, 0}, {4, 1, 4});
    GameObject* falling = GameObject::Create("Falling");
    falling->GetTransform().SetLocalPosition({0, 3, 0});
    falling->AddComponent<SphereCollider>();
    falling->AddComponent<Rigidbody>();
    for (int i = 0; i < 120; ++i) {
        world.RunHeadlessFrame();
    }
    // The still box's top is at 0.5, so a centre above that has not gone through.
    EXPECT_GT(falling->GetTransform().Position().y, 0.5f);
}

TEST(StillColliderSettingsTest, ALowFrictionSlopeLetsABoxSlideWhereTheDefaultHoldsIt) {
    // Each run has a world of its own, so the two frictions are compared from the same start and
    // nothing is left over from the first.
    auto slide = [](float friction) {
        World world;
        GameObject* ramp = MakeBox("Ramp", {0, 0, 0}, {40, 1, 4});
        // A turn of -8 degrees about z lowers the +x end, so sliding down shows as a growing x.
        ramp->GetTransform().SetLocalEulerAngles({0, 0, -8});
        ramp->GetComponent<BoxCollider>()->SetFriction(friction);
        GameObject* box = MakeBox("Box", {0, 1.2f, 0}, {1, 1, 1});
        // Frozen rotation keeps the box from tipping or rolling, so its x measures sliding alone.
        box->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                                                       RigidbodyConstraints::FreezeRotation);
        for (int i = 0; i < 120; ++i) {
            world.RunHeadlessFrame();
        }
        return box->GetTransform().Position().x;
    };
    EXPECT_LT(slide(0.5f), 0.5f) << "tan 8 degrees is below the default friction";
    EXPECT_GT(slide(0.02f), 2.0f);
}

TEST(StillColliderSettingsTest, ATriggerRidingABodyAtRestMeetsNonSolidBoxesThatArriveOrAreMovedOntoIt) {
    World world;
    GameObject* vehicle = GameObject::Create("Vehicle");
    vehicle->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* zone = GameObject::Create("Zone", &vehicle->GetTransform());
    zone->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* entries = zone->AddComponent<Entries>();
    // The zone is already in the world and at rest before any box comes, so the boxes have to be
    // found by a trigger that does not move.
    world.RunHeadlessFrame();
    // A whole picture's worth arrives in one frame, most of it away from the zone.
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) {
            // Only i = j = 20 lands on the zone, at the origin. With boxes 1.5 apart and 1 wide,
            // the nearest neighbours begin 1.0 from its centre.
            GameObject* cube =
                MakeBox(i == 20 && j == 20 ? "Arrived" : "Away",
                        {static_cast<float>(i - 20) * 1.5f, static_cast<float>(j - 20) * 1.5f, 0}, {1, 1, 1});
            cube->GetComponent<BoxCollider>()->SetSolidWhenStill(false);
        }
    }
    GameObject* moved = MakeBox("Moved", {50, 0, 0}, {1, 1, 1});
    moved->GetComponent<BoxCollider>()->SetSolidWhenStill(false);
    for (int i = 0; i < 3; ++i) {
        world.RunHeadlessFrame();
    }
    // The whole set is compared, so a box reported from afar or reported twice fails just as a
    // missed one does.
    EXPECT_EQ(entries->names, (std::multiset<std::string>{"Arrived"}));
    // At y = 0.5 the box spans 0 to 1 and reaches the zone's centre.
    moved->GetTransform().SetLocalPosition({0, 0.5f, 0});
    for (int i = 0; i < 3; ++i) {
        world.RunHeadlessFrame();
    }
    // Arrived is still listed once: a contact that goes on must not be reported as a new entry.
    EXPECT_EQ(entries->names, (std::multiset<std::string>{"Arrived", "Moved"}));
}

} // namespace
