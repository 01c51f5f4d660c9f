/*
 * Records the order in which a frame calls messages, system hooks and behaviours. The helper
 * classes append a name to one shared list from each hook, and each test runs a single headless
 * frame and compares the whole list, so a missing, extra or misplaced call fails. The list
 * outlives a test, which is why each test clears it first.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Listener : public Behaviour {
public:
    Listener() {
        DeclareMessage("Ping", [](const std::string&) { g_calls.push_back("message"); });
    }
    void Start() override { g_calls.push_back("Start"); }
    void Update() override { g_calls.push_back("Update"); }
};

class Late : public WorldSystem {
public:
    explicit Late(World&) {}
    void EarlyFrame() override { g_calls.push_back("Late.EarlyFrame"); }
    void LateFrame() override { g_calls.push_back("Late.LateFrame"); }
    void Present() override { g_calls.push_back("Late.Present"); }
};

class Tail : public WorldSystem {
public:
    explicit Tail(World&) {}
    // Puts this system behind Late, which keeps the default order, even when Late is made
    // afterwards.
    int Order() const override { return 1; }
    void LateFrame() override { g_calls.push_back("Tail.LateFrame"); }
    void Present() override { g_calls.push_back("Tail.Present"); }
};

// Makes another system the first time one of its hooks runs, as a module does when it is first needed.
class Spawner : public WorldSystem {
public:
    explicit Spawner(World& world) : _world(world) {}
    int Order() const override { return -1; }
    void LateFrame() override {
        g_calls.push_back("Spawner.LateFrame");
        // Makes the system while the world is going through its LateFrame hooks, so the list being
        // walked must bear a newcomer.
        _world.System<Late>();
    }

private:
    World& _world;
};

TEST(WorldSystemTest, EarlyFrameRunsAfterMessagesAndBeforeStartAndUpdate) {
    g_calls.clear();
    World world;
    world.System<Late>();
    GameObject::Create("Target")->AddComponent<Listener>();
    world.SendMessage("Target", "Ping", "");
    world.RunHeadlessFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"message", "Late.EarlyFrame", "Start", "Update",
                                                 "Late.LateFrame", "Late.Present"}));
}

TEST(WorldSystemTest, ASystemCreatedInsideAHookJoinsFromTheNextHook) {
    g_calls.clear();
    World world;
    world.System<Spawner>();
    world.System<Tail>();
    world.RunHeadlessFrame();
    // Late sorts before Tail, yet it has no LateFrame entry because it was made during that hook;
    // in Present it already takes its place ahead of Tail.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Spawner.LateFrame", "Tail.LateFrame", "Late.Present",
                                                 "Tail.Present"}));
}

} // namespace
