// The browser build stores the save folder after every save through this hook, so it must follow every
// write that reached the file, and only those.

#include "engine/core/SaveStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class SaveStoreWrittenHookTest : public testing::Test {
protected:
    void SetUp() override {
        engine::SaveStore::SetWrittenHook([this] { ++calls; });
    }
    void TearDown() override { engine::SaveStore::SetWrittenHook(nullptr); }

    testing_support::TempDir dir;
    int calls = 0;
};

TEST_F(SaveStoreWrittenHookTest, FollowsEveryWriteThatReachedTheFile) {
    engine::SaveStore store(dir.Path());
    ASSERT_TRUE(store.Write("BagDataCenter", "{\"Gold\":1}"));
    ASSERT_TRUE(store.Write("BagDataCenter", "{\"Gold\":2}"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(store.Read("BagDataCenter"), "{\"Gold\":2}");
}

TEST_F(SaveStoreWrittenHookTest, StaysQuietWhenNothingWasWritten) {
    engine::SaveStore store(dir.Path());
    EXPECT_FALSE(store.Write("../escape", "{}"));
    dir.Write("blocked/.keep", "");
    engine::SaveStore blocked(dir.Path() / "blocked" / ".keep");
    EXPECT_FALSE(blocked.Write("BagDataCenter", "{}"));
    EXPECT_EQ(calls, 0);
}

} // namespace
