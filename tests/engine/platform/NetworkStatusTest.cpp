#include "engine/platform/NetworkStatus.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

class NetworkStatusTest : public ::testing::Test {
protected:
    void TearDown() override { NetworkStatus::ClearOverride(); }
};

TEST_F(NetworkStatusTest, TheOverrideIsAskedOnEveryCall) {
    int calls = 0;
    NetworkStatus::SetOverride([&] { return ++calls % 2 == 1; });
    std::vector<bool> answers;
    for (int i = 0; i < 4; ++i) {
        answers.push_back(NetworkStatus::IsAvailable());
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false})) << "nothing is cached";
    EXPECT_EQ(calls, 4);
}

TEST_F(NetworkStatusTest, StaysOfflineForAsLongAsTheDeviceIs) {
    NetworkStatus::SetOverride([] { return false; });
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(NetworkStatus::IsAvailable());
    }
}

TEST_F(NetworkStatusTest, ClearingTheOverrideAsksTheSystemAgain) {
    int calls = 0;
    NetworkStatus::SetOverride([&] {
        ++calls;
        return true;
    });
    NetworkStatus::ClearOverride();
    bool first = NetworkStatus::IsAvailable();
    bool second = NetworkStatus::IsAvailable();
    EXPECT_EQ(calls, 0);
    // The machine's own answer; it cannot be predicted here, only that asking works and is repeatable.
    EXPECT_EQ(first, second);
}

} // namespace
