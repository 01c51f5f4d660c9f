/*
 * Checks the order and timing of behaviour callbacks over an object's life by driving a World one
 * headless frame at a time. Recorder components append each callback to the shared list g_calls,
 * which a test clears to drop the setup calls and then compares whole, so a missing, extra or
 * misplaced call fails. Tests about the clock and messages keep their results in small local
 * behaviours instead. Each frame advances the clock by 1/60 s, while physics steps are 0.02 s
 * long, so the number of FixedUpdate calls varies from frame to frame.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by all recorders, so calls from several objects land in one sequence. It outlives each
// test, which is why the fixture empties it first.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
public:
    // Read at the moment of each call. AddComponent has already run Awake and OnEnable on an
    // active object when it returns, so a tag assigned afterwards shows only from the next
    // callback on.
    std::string Tag = "r";
    void Awake() override { g_calls.push_back(Tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(Tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(Tag + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(Tag + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(Tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(Tag + ".LateUpdate"); }
    void OnGUI() override { g_calls.push_back(Tag + ".OnGUI"); }
    void OnDisable() override { g_calls.push_back(Tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(Tag + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    World world;
};

TEST_F(LifecycleTest, FirstFrameRunsCallbacksInFrameOrder) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    world.RunHeadlessFrame();
    // 1/60 s is less than one 0.02 s physics step, so the first frame has no FixedUpdate.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "r.OnGUI"}));
    // After two frames the clock stands at 2/60 s, about 0.033 s, which is past 0.02 s but short
    // of 0.04 s, so exactly one FixedUpdate runs, ahead of Update.
    g_calls.clear();
    world.RunHeadlessFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnGUI"}));
}

TEST_F(LifecycleTest, AwakeWaitsForTheObjectToBecomeActiveAndStartRunsOnce) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    // Awake belongs to the first activation only, while OnEnable and OnDisable follow every
    // switch. Start still waits for a frame, so toggling before the first frame must not produce
    // it.
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    world.RunHeadlessFrame();
    // Switching off and on after Start has run gives another OnDisable and OnEnable, but the next
    // frame goes straight to FixedUpdate and Update without a second Start.
    go->SetActive(false);
    go->SetActive(true);
    world.RunHeadlessFrame();
    std::vector<std::string> expected{
        "r.Awake", "r.OnEnable",  "r.OnDisable", "r.OnEnable",    "r.Start",  "r.Update",     "r.LateUpdate",
        "r.OnGUI", "r.OnDisable", "r.OnEnable",  "r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnGUI"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtree) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    child->AddComponent<Recorder>()->Tag = "c";
    // Drops Awake and OnEnable, which were recorded as "r" before the tag became "c".
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    world.RunHeadlessFrame();
    EXPECT_EQ(g_calls.size(), 1u) << "an inactive behaviour gets no Start or Update";
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesHandles) {
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child", &go->GetTransform());
    auto* r = child->AddComponent<Recorder>();
    // The handles point at the parent object and at a component on its child, so both levels of
    // the destroyed tree are watched.
    Handle<GameObject> handle(go);
    Handle<Recorder> component(r);
    world.RunHeadlessFrame();
    g_calls.clear();

    GameObject::Destroy(go);
    EXPECT_TRUE(handle) << "still there until the frame ends";
    world.RunHeadlessFrame();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    // The behaviour still ran this frame, then was torn down during the end-of-frame flush.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnGUI",
                                                 "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    GameObject::Destroy(r);
    // Carries out the pending destruction without running a frame, so no other callback or clock
    // step is involved.
    world.FlushDestroyed();
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("A"), go);
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        void Update() override {
            if (!spawned) {
                spawned = true;
                GetGameObject().AddComponent<Recorder>()->Tag = "late";
            }
        }
        bool spawned = false;
    };
    GameObject::Create("A")->AddComponent<Spawner>();
    world.RunHeadlessFrame();
    // Both calls carry "r" because the tag "late" is set only after AddComponent returns. Spawner
    // records nothing itself, so the list holds the new component's calls alone.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}))
        << "no Start, Update or LateUpdate in the frame it was added in";
    g_calls.clear();
    world.RunHeadlessFrame();
    EXPECT_EQ(g_calls.front(), "late.Start");
}

TEST_F(LifecycleTest, FixedStepsFollowTheClockAtOneSixtiethFrames) {
    struct Counter : Behaviour {
        void FixedUpdate() override { ++steps; }
        int steps = 0;
    };
    auto* c = GameObject::Create("A")->AddComponent<Counter>();
    // Sixty frames of 1/60 s make 1 s, and 1 / 0.02 = 50. Frames without a step must therefore
    // carry their time over, and rounding must not lose or add a step.
    for (int i = 0; i < 60; ++i) {
        world.RunHeadlessFrame();
    }
    EXPECT_EQ(c->steps, 50) << "one second of frames is fifty 0.02 s steps";
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-9);
    // With a scale of zero the frame still runs, but game time stands still: no time gathers
    // towards a physics step, and the delta is zero.
    Time::SetTimeScale(0);
    world.RunHeadlessFrame();
    EXPECT_EQ(c->steps, 50);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0);
}

TEST_F(LifecycleTest, MessagesAreDeliveredByNameAtTheStartOfTheNextFrame) {
    struct Listener : Behaviour {
        Listener() {
            DeclareMessage("Hello", [this](const std::string& s) { received.push_back(s); });
        }
        std::vector<std::string> received;
    };
    auto* l = GameObject::Create("Target")->AddComponent<Listener>();
    world.SendMessage("Target", "Hello", "one");
    // The listener declares no handler for this name, so the message is dropped without disturbing
    // the one queued before it.
    world.SendMessage("Target", "Unknown", "two");
    EXPECT_TRUE(l->received.empty());
    world.RunHeadlessFrame();
    EXPECT_EQ(l->received, (std::vector<std::string>{"one"}));
}

} // namespace
