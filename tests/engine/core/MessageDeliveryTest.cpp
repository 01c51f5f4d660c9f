#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

class Counter : public Behaviour {
public:
    std::vector<int> Received;
    Counter() {
        DeclareMessage("Count", [this](const std::string& text) { Received.push_back(std::stoi(text)); });
    }
};

// A native SDK answers from threads of its own while the main thread runs frames; every answer must arrive,
// in the order it was sent, on the main thread.
TEST(MessageDeliveryTest, MessagesSentFromAnotherThreadWhileFramesRunAllArriveInOrder) {
    World world;
    Counter* counter = GameObject::Create("AdManager")->AddComponent<Counter>();
    constexpr int Count = 20000;
    std::atomic<bool> done = false;
    std::thread sdk([&] {
        for (int i = 0; i < Count; ++i) {
            world.SendMessage("AdManager", "Count", std::to_string(i));
        }
        done = true;
    });
    while (!done) {
        world.RunHeadlessFrame();
    }
    sdk.join();
    world.RunHeadlessFrame();
    ASSERT_EQ(counter->Received.size(), static_cast<size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        ASSERT_EQ(counter->Received[static_cast<size_t>(i)], i);
    }
}

} // namespace
