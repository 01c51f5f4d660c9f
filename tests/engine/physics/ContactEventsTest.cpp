#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <functional>

namespace physics_test {
namespace {

class ContactEventsTest : public PhysicsFixture {};

// Runs a callback when a trigger or collision begins on its object.
class OnEnter : public Behaviour {
public:
    std::function<void(Collider&)> Action;
    void OnTriggerEnter(Collider& other) override { Action(other); }
    void OnCollisionEnter(Collision& c) override { Action(*c.collider); }
};

GameObject* MakeTrigger(GameObject* go) {
    go->GetComponent<Collider>()->SetIsTrigger(true);
    return go;
}

TEST_F(ContactEventsTest, ABodyPassingThroughAStillTriggerEntersAndExitsOnceOnBothSides) {
    GameObject* zone = MakeTrigger(Box("Zone", {0, 0, 0}, {2, 2, 2}));
    GameObject* ball = Sphere("Ball", {-4, 0, 0}, 0.5f);
    Floating(ball)->SetVelocity({5, 0, 0});
    Listen(zone);
    Listen(ball);
    // The ball's front reaches the zone at x = -1.5, after 0.5 s.
    Seconds(0.45f);
    EXPECT_TRUE(lines.empty());
    Seconds(0.1f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone enter Ball", "Ball enter Zone"}));
    Seconds(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone enter Ball", "Ball enter Zone", "Zone exit Ball",
                                               "Ball exit Zone"}));
}

TEST_F(ContactEventsTest, ATriggerOnAMovingBodySeesStillColliders) {
    // The crusher: a floating body carrying a trigger, driven along a row of still cubes.
    GameObject* vehicle = GameObject::Create("Vehicle");
    vehicle->GetTransform().SetLocalPosition({-3, 0, 0});
    vehicle->AddComponent<CapsuleCollider>()->SetRadius(0.2f);
    Rigidbody* body = Floating(vehicle);
    body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    GameObject* zone = Sphere("Zone", {0, 2, 0}, 0.6f, &vehicle->GetTransform());
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    Listen(zone);
    for (int i = 0; i < 3; ++i) {
        Box("Cube" + std::to_string(i), {3.0f * i, 2, 0});
    }
    body->SetVelocity({4, 0, 0});
    Seconds(2.7f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone enter Cube0", "Zone exit Cube0", "Zone enter Cube1",
                                               "Zone exit Cube1", "Zone enter Cube2", "Zone exit Cube2"}));
}

TEST_F(ContactEventsTest, BoundsThatOverlapAreNotEnoughForATrigger) {
    GameObject* zone = MakeTrigger(Sphere("Zone", {0, 0, 0}, 1));
    Listen(zone);
    // The cube's bounds reach into the sphere's, but its nearest corner is 1.13 from the centre.
    GameObject* cube = Box("Cube", {1.3f, 1.3f, 0});
    Floating(cube);
    Steps(5);
    EXPECT_TRUE(lines.empty());
    cube->GetTransform().SetLocalPosition({1.0f, 1.0f, 0});
    Steps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone enter Cube"}));
}

TEST_F(ContactEventsTest, StillCollidersNeverReportEachOther) {
    GameObject* zone = MakeTrigger(Box("Zone", {0, 0, 0}, {3, 3, 3}));
    GameObject* wall = Box("Wall", {0, 0, 0});
    GameObject* floor = Box("Floor", {0, -1, 0}, {5, 1, 5});
    GameObject* lift = Box("Lift", {0, 1, 0});
    lift->AddComponent<Rigidbody>()->SetIsKinematic(true);
    for (GameObject* go : {zone, wall, floor}) {
        Listen(go);
    }
    Seconds(1);
    // The kinematic lift touches the trigger (that counts) but a solid kinematic body and still walls do not.
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone enter Lift"}));
}

TEST_F(ContactEventsTest, ACollisionIsReportedOnceToBothObjectsWithTheOtherSide) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* cube = Box("Cube", {0, 3, 0});
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    ContactLog* floorLog = Listen(floor);
    ContactLog* cubeLog = Listen(cube);
    Seconds(3);
    EXPECT_EQ(lines, (std::vector<std::string>{"Floor collision-enter Cube", "Cube collision-enter Floor"}));
    ASSERT_EQ(cubeLog->Collisions.size(), 1u);
    const Collision& hit = cubeLog->Collisions[0];
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_EQ(hit.collider, floor->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The floor, seen from the falling cube, comes up at it at about the impact speed sqrt(2 g h).
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.5f);
    ASSERT_EQ(floorLog->Collisions.size(), 1u);
    EXPECT_EQ(floorLog->Collisions[0].rigidbody, rb);
    EXPECT_LT(floorLog->Collisions[0].relativeVelocity.y, -6);

    rb->SetVelocity({0, 8, 0});
    Seconds(0.3f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Floor collision-enter Cube", "Cube collision-enter Floor",
                                               "Floor collision-exit Cube", "Cube collision-exit Floor"}));
}

TEST_F(ContactEventsTest, AStillColliderMovedOntoASleepingBodyWakesItAndIsReported) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 4});
    GameObject* cube = Box("Cube", {0, 0.5f, 0});
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    GameObject* pusher = Box("Pusher", {5, 0.5f, 0});
    Listen(cube);
    Seconds(3);
    ASSERT_TRUE(rb->IsSleeping());
    lines.clear();
    pusher->GetTransform().SetLocalPosition({0.9f, 0.5f, 0});
    Seconds(0.5f);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Cube collision-enter Pusher");
    EXPECT_LT(cube->GetTransform().Position().x, -0.05f) << "pushed out of the way";
}

TEST_F(ContactEventsTest, DeactivatingTheOtherObjectInsideEnterEndsItsContactsSilently) {
    // Either side may hear the contact first, so try both orders of creation.
    for (bool triggerFirst : {true, false}) {
        World fresh;
        lines.clear();
        GameObject* gold = nullptr;
        GameObject* cube = nullptr;
        auto makeGold = [&] {
            gold = MakeTrigger(Box("Gold", {0, 0, 0}, {2, 2, 2}));
            Listen(gold);
            gold->AddComponent<OnEnter>()->Action = [](Collider& other) {
                other.GetGameObject().SetActive(false);
            };
        };
        auto makeCube = [&] {
            cube = Box("Cube", {0, 2, 0});
            cube->AddComponent<Rigidbody>();
            Listen(cube);
        };
        triggerFirst ? (makeGold(), makeCube()) : (makeCube(), makeGold());
        // A second trigger in the same place must not hear the cube once the first has put it away.
        GameObject* second = MakeTrigger(Box("Second", {0, 0, 0}, {2, 2, 2}));
        Listen(second);
        for (int i = 0; i < 60; ++i) {
            fresh.RunHeadlessFrame();
        }
        EXPECT_FALSE(cube->ActiveSelf());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Gold enter Cube"), 1) << triggerFirst;
        for (const std::string& l : lines) {
            EXPECT_EQ(l.find("exit"), std::string::npos) << l;
            EXPECT_EQ(l.find("Second"), std::string::npos) << l;
        }
        // Back out of the pool, far from the trigger: no late Exit for the old contact.
        cube->GetTransform().SetLocalPosition({10, 10, 0});
        cube->SetActive(true);
        size_t before = lines.size();
        for (int i = 0; i < 30; ++i) {
            fresh.RunHeadlessFrame();
        }
        EXPECT_EQ(lines.size(), before);
    }
}

TEST_F(ContactEventsTest, DestroyingAnObjectInsideEnterIsSafeAndSilent) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Listen(floor);
    floor->AddComponent<OnEnter>()->Action = [](Collider& other) {
        GameObject::Destroy(&other.GetGameObject());
    };
    for (int i = 0; i < 4; ++i) {
        Box("Cube", {1.5f * i, 1.0f + i, 0})->AddComponent<Rigidbody>();
    }
    Seconds(2);
    EXPECT_EQ(Count("Floor collision-enter Cube"), 4);
    EXPECT_EQ(Count("Floor collision-exit Cube"), 0);
    EXPECT_EQ(GameObject::Find("Cube"), nullptr);
    EXPECT_EQ(Physics().GetCounts().bodies, 0);
}

TEST_F(ContactEventsTest, ARigidbodyAddedInsideEnterMakesTheColliderDynamicForTheNextStep) {
    GameObject* vehicle = GameObject::Create("Vehicle");
    Floating(vehicle);
    GameObject* zone = Sphere("Zone", {0, 0, 0}, 1.5f, &vehicle->GetTransform());
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    Listen(zone);
    int cut = 0;
    zone->AddComponent<OnEnter>()->Action = [&cut](Collider& other) {
        if (!other.GetGameObject().GetComponent<Rigidbody>()) {
            auto* rb = other.GetGameObject().AddComponent<Rigidbody>();
            rb->SetMass(0.05f);
            ++cut;
        }
    };
    GameObject* cube = Box("Cube", {1, 0, 0});
    Steps(1);
    ASSERT_EQ(cut, 1);
    float y = cube->GetTransform().Position().y;
    Steps(1);
    EXPECT_EQ(Physics().GetCounts().staticColliders, 0);
    EXPECT_LT(cube->GetTransform().Position().y, y) << "falls from the very next step";
    Steps(10);
    // Still inside the zone while it falls: the contact goes on, so no second Enter.
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone enter Cube"}));
    EXPECT_EQ(cube->GetComponent<Rigidbody>()->Mass(), 0.05f);
}

TEST_F(ContactEventsTest, EveryLiveBehaviourOnTheObjectHearsItUnlessAnEarlierOneTurnsItOff) {
    GameObject* zone = MakeTrigger(Box("Zone", {0, 0, 0}, {6, 6, 6}));
    auto* first = zone->AddComponent<OnEnter>();
    ContactLog* second = Listen(zone);
    ContactLog* third = Listen(zone);
    third->SetEnabled(false);
    first->Action = [](Collider&) {};
    GameObject* a = Box("A", {-2, 0, 0});
    Floating(a);
    Steps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone enter A"}));

    first->Action = [second](Collider&) { second->SetEnabled(false); };
    GameObject* b = Box("B", {2, 0, 0});
    Floating(b);
    Steps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone enter A"})) << "turned off before its turn came";
}

TEST_F(ContactEventsTest, ADisabledListenerMissesEventsButTheContactIsStillTracked) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    ContactLog* log = Listen(floor);
    log->SetEnabled(false);
    GameObject* cube = Box("Cube", {0, 1, 0});
    cube->AddComponent<Rigidbody>();
    Seconds(1);
    log->SetEnabled(true);
    Seconds(1);
    EXPECT_TRUE(lines.empty()) << "the contact began while it was off, and has not ended";
    cube->GetComponent<Rigidbody>()->SetVelocity({0, 10, 0});
    Seconds(0.2f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Floor collision-exit Cube"}));
}

TEST_F(ContactEventsTest, AStillColliderSwitchedOffAndOnInOneFrameIsSeenAfreshWhereItNowStands) {
    // A pooled cube returned and taken again while a picture is rebuilt, at its old place or another one.
    struct Case {
        const char* name;
        Vec3 newPlace;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"same place", {0, 0, 0}, {"Near enter Cube"}},
        {"another place", {10, 0, 0}, {"Far enter Cube"}},
    };
    float y = 0;
    for (const Case& c : cases) {
        // Each case far above the last.
        y += 20;
        lines.clear();
        for (auto [name, x] : {std::pair{"Near", 0.0f}, std::pair{"Far", 10.0f}}) {
            GameObject* zone = Sphere(name, {x, y, 0}, 1);
            zone->GetComponent<Collider>()->SetIsTrigger(true);
            Floating(zone);
            Listen(zone);
        }
        GameObject* cube = Box("Cube", {0, y, 0});
        Steps(1);
        ASSERT_EQ(lines, (std::vector<std::string>{"Near enter Cube"})) << c.name;
        lines.clear();
        cube->SetActive(false);
        cube->GetTransform().SetLocalPosition(c.newPlace + Vec3{0, y, 0});
        cube->SetActive(true);
        Steps(3);
        EXPECT_EQ(lines, c.heard) << c.name << ": the old contact ends silently and the new one begins";
    }
}

// A picture rebuilt switches thousands of cubes off between two steps while only a few touch anything: the
// pairs of those that touch still end silently, and the pairs of colliders that stay go on untouched.
TEST_F(ContactEventsTest, ManyCollidersLeavingAtOnceEndTheirPairsSilentlyAndLeaveTheOthersAlone) {
    GameObject* zone = Sphere("Zone", {0, 0, 0}, 1);
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    Floating(zone);
    Listen(zone);
    GameObject* leaving = Box("Leaving", {0, -0.6f, 0});
    Box("Staying", {0, 0.6f, 0});
    std::vector<GameObject*> apart;
    for (int i = 0; i < 10; ++i) {
        apart.push_back(Box("Apart" + std::to_string(i), {20.0f + 2.0f * static_cast<float>(i), 0, 0}));
    }
    Steps(1);
    ASSERT_EQ(lines, (std::vector<std::string>{"Zone enter Leaving", "Zone enter Staying"}));
    lines.clear();
    leaving->SetActive(false);
    for (GameObject* cube : apart) {
        cube->SetActive(false);
    }
    Steps(3);
    EXPECT_EQ(lines, std::vector<std::string>{});
    EXPECT_EQ(Physics().GetCounts().touchingPairs, 1);
}

TEST_F(ContactEventsTest, AStillColliderSwitchedOffIsGoneAtOnceAndCanComeBackLater) {
    GameObject* cube = Box("Cube", {0, 0, 0});
    Steps(1);
    cube->SetActive(false);
    EXPECT_EQ(Physics().GetCounts().staticColliders, 0);
    EXPECT_TRUE(Physics().OverlapSphere({0, 0, 0}, 0.2f).empty());
    Steps(1);
    cube->GetTransform().SetLocalPosition({5, 0, 0});
    cube->SetActive(true);
    EXPECT_TRUE(Physics().OverlapSphere({0, 0, 0}, 0.2f).empty()) << "not at its old place";
    EXPECT_EQ(Physics().OverlapSphere({5, 0, 0}, 0.2f),
              std::vector<Collider*>{cube->GetComponent<Collider>()});
    GameObject::Destroy(cube);
    Steps(1);
    EXPECT_TRUE(Physics().OverlapSphere({5, 0, 0}, 0.2f).empty());
}

// A picture rebuilt twice between two physics steps switches its still cubes off and on twice; however often
// that happens, what counts is the last state, and the cube is in physics once or not at all.
TEST_F(ContactEventsTest, AStillColliderSwitchedOffAndOnSeveralTimesBetweenStepsEndsAsItWasLeft) {
    struct Case {
        const char* name;
        std::vector<bool> switches;
        bool present;
    };
    const Case cases[] = {
        {"off and on", {false, true}, true},
        {"off, on, off and on", {false, true, false, true}, true},
        {"off, on and off", {false, true, false}, false},
        {"off, on, off, on, off", {false, true, false, true, false}, false},
    };
    for (const Case& c : cases) {
        World caseWorld;
        PhysicsWorld& physics = caseWorld.System<PhysicsWorld>();
        GameObject* cube = GameObject::Create("Cube");
        cube->AddComponent<BoxCollider>();
        physics.Flush();
        for (bool on : c.switches) {
            cube->SetActive(on);
        }
        physics.Flush();
        EXPECT_EQ(physics.GetCounts().staticColliders, c.present ? 1 : 0) << c.name;
        EXPECT_EQ(physics.GetCounts().bulletObjects, c.present ? 1 : 0) << c.name;
        EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 0.2f).size(), c.present ? 1u : 0u) << c.name;
        // And it stays usable: switched on (again) it is found, switched off it is gone.
        cube->SetActive(true);
        physics.Flush();
        EXPECT_EQ(physics.GetCounts().bulletObjects, 1) << c.name;
        cube->SetActive(false);
        physics.Flush();
        EXPECT_EQ(physics.GetCounts().staticColliders, 0) << c.name;
        EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 0.2f).empty()) << c.name;
    }
}

// Cut cubes (in the plane, turning about z) keep their points in the planar pairs' store rather than in
// manifolds; they must be heard as any body is: a cube landing on a box and lifted off it, and a cube
// sliding through a trigger box and out of it again.
void Cut(Rigidbody* rb) {
    rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
}

TEST_F(ContactEventsTest, ACutCubeLandingOnABoxAndLiftedOffIsReportedOnceEachWay) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 2});
    GameObject* cube = Box("Cube", {0, 2, 0});
    Rigidbody* rb = cube->AddComponent<Rigidbody>();
    Cut(rb);
    Listen(cube);
    Seconds(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Cube collision-enter Floor"}));
    rb->SetVelocity({0, 8, 0});
    Seconds(0.3f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Cube collision-enter Floor", "Cube collision-exit Floor"}));
}

TEST_F(ContactEventsTest, ACutCubeSlidingThroughATriggerBoxEntersAndExitsOnce) {
    MakeTrigger(Box("Zone", {0, 0, 0}, {2, 2, 2}));
    GameObject* cube = Box("Cube", {-4, 0, 0});
    Rigidbody* rb = Floating(cube);
    Cut(rb);
    rb->SetVelocity({5, 0, 0});
    Listen(cube);
    // The cube's front reaches the zone at x = -1.5, after 0.5 s, and its back leaves at x = 1.5, after 1.1
    // s.
    Seconds(0.45f);
    EXPECT_TRUE(lines.empty());
    Seconds(0.1f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Cube enter Zone"}));
    Seconds(0.5f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Cube enter Zone"}));
    Seconds(0.15f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Cube enter Zone", "Cube exit Zone"}));
}

// A cube just out of a trigger, nearer than the distance at which contact points are dropped, keeps a point
// that no longer overlaps; a trigger counts only a real overlap, so the cube has left.
TEST_F(ContactEventsTest, ACutCubeStoppedJustOutsideATriggerHasLeftIt) {
    MakeTrigger(Box("Zone", {0, 0, 0}, {2, 2, 2}));
    GameObject* cube = Box("Cube", {1.45f, 0, 0});
    Rigidbody* rb = Floating(cube);
    Cut(rb);
    Listen(cube);
    Steps(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Cube enter Zone"}));
    // Six steps at half a metre a second: a gap of a centimetre.
    rb->SetVelocity({0.5f, 0, 0});
    Steps(6);
    rb->SetVelocity({0, 0, 0});
    Steps(10);
    EXPECT_NEAR(cube->GetTransform().Position().x, 1.51f, 0.004f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Cube enter Zone", "Cube exit Zone"}));
}

// A resting cut cube's pair is counted in its store slot. When the slot closes (the bounds part within one
// step, or the other side leaves physics) or the pair moves into a manifold, what is heard must be what the
// pair itself did: an exit for a cube taken away, nothing for a collider that left, and nothing for a pair
// that only changed where its points are kept.
struct CountedPairCase {
    const char* name;
    bool trigger;
    std::function<void(GameObject& cube, GameObject& other, const std::vector<GameObject*>& bystanders)> act;
    std::vector<std::string> heard;
    // How long the cube rests before the act: long enough, and it is asleep.
    float rest = 0.5f;
};

class CountedPairTest : public PhysicsFixture, public ::testing::WithParamInterface<CountedPairCase> {};

const CountedPairCase CountedPairCases[] = {
    {"CubeMovedFarOffABox",
     false,
     [](GameObject& cube, GameObject&, const std::vector<GameObject*>&) {
         cube.GetTransform().SetPosition({0, 30, 0});
     },
     {"Cube collision-enter Other", "Cube collision-exit Other"}},
    {"CubeMovedFarOutOfATrigger",
     true,
     [](GameObject& cube, GameObject&, const std::vector<GameObject*>&) {
         cube.GetTransform().SetPosition({0, 30, 0});
     },
     {"Cube enter Other", "Cube exit Other"}},
    {"BoxSwitchedOffUnderTheCube",
     false,
     [](GameObject&, GameObject& other, const std::vector<GameObject*>&) { other.SetActive(false); },
     {"Cube collision-enter Other"}},
    // More colliders leave than there are pairs: the serials the pairs do not name are dropped before the
    // lookups, and the store's pairs must be among those that name them.
    {"BoxSwitchedOffWithManyOthers",
     false,
     [](GameObject&, GameObject& other, const std::vector<GameObject*>& bystanders) {
         other.SetActive(false);
         for (GameObject* go : bystanders) {
             go->SetActive(false);
         }
     },
     {"Cube collision-enter Other"}},
    // The box taken away and put back far off in one frame while the cube sleeps on it.
    {"BoxUnderASleepingCubeMovedAway",
     false,
     [](GameObject&, GameObject& other, const std::vector<GameObject*>&) {
         other.SetActive(false);
         other.GetTransform().SetLocalPosition({40, -0.5f, 0});
         other.SetActive(true);
     },
     {"Cube collision-enter Other"},
     4.0f},
    {"TriggerDestroyedAroundTheCube",
     true,
     [](GameObject&, GameObject& other, const std::vector<GameObject*>&) { GameObject::Destroy(&other); },
     {"Cube enter Other"}},
    {"CubeTippedOutOfThePlane",
     false,
     [](GameObject& cube, GameObject&, const std::vector<GameObject*>&) {
         Rigidbody* rb = cube.GetComponent<Rigidbody>();
         rb->SetConstraints(RigidbodyConstraints::None);
         rb->SetAngularVelocity({3, 0, 0});
     },
     {"Cube collision-enter Other"}},
};

TEST_P(CountedPairTest, EndsAsThePairDid) {
    const CountedPairCase& c = GetParam();
    GameObject* other =
        c.trigger ? MakeTrigger(Box("Other", {0, 0, 0}, {4, 4, 2})) : Box("Other", {0, -0.5f, 0}, {10, 1, 2});
    GameObject* cube = Box("Cube", {0, c.trigger ? 0.0f : 0.5f, 0});
    Rigidbody* rb = c.trigger ? Floating(cube) : cube->AddComponent<Rigidbody>();
    Cut(rb);
    Listen(cube);
    std::vector<GameObject*> bystanders;
    for (int i = 0; i < 6; ++i) {
        bystanders.push_back(Box("Bystander", {20.0f + 3.0f * static_cast<float>(i), 0, 0}));
    }
    Seconds(c.rest);
    ASSERT_EQ(lines, std::vector<std::string>{c.heard.front()});
    c.act(*cube, *other, bystanders);
    Steps(3);
    EXPECT_EQ(lines, c.heard);
}

std::string CaseName(const ::testing::TestParamInfo<CountedPairCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(CutCubes, CountedPairTest, ::testing::ValuesIn(CountedPairCases), CaseName);

} // namespace
} // namespace physics_test
