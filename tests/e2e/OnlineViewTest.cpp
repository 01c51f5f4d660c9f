// The offline screen on the real game, with the network injected: it covers everything while the device is
// offline, polls twice a second, and closes within half a second of the network's return.

#include "game/views/OnlineView.h"
#include "game/ScreenFixture.h"

using game::UIManager;
using game::UIName;

namespace {

// Each test sets Online and counts frames until the cover goes; 30 frames stand for half a second.
// FramesUntilUncovered gives the count, while Covered and OnTop tell whether the cover is open and
// in front. Views that were open beneath must still be open afterwards.
class OnlineViewTest : public testing_support::ScreenFixture {
protected:
    bool Covered() { return UIManager::GetUIActive(UIName::OnlineView); }
    bool OnTop() {
        engine::Transform& root = *UIManager::Transform;
        // The last child of the UI root is the front one, so being last means the cover lies over
        // the other views. The root must have at least one child.
        return root.GetChild(root.ChildCount() - 1)->GetGameObject().Name() == "OnlineView";
    }
    // Frames until the cover goes, at most `limit`.
    int FramesUntilUncovered(int limit) {
        // Returns 0 if the cover is already gone and `limit` if it never goes. Callers therefore
        // pass a limit above the bound they expect, so a cover that stays up fails the check.
        int frames = 0;
        while (Covered() && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
    // The first node of that name under `node`, depth first.
    static engine::GameObject* FindNamed(engine::Transform& node, const std::string& name) {
        if (node.GetGameObject().Name() == name) {
            return &node.GetGameObject();
        }
        for (engine::Transform* child : node.Children()) {
            if (engine::GameObject* found = FindNamed(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }
};

class OfflineStartTest : public OnlineViewTest {
protected:
    void SetUp() override {
        // Must come before the base SetUp, so that the game is already offline while it starts.
        Online = false;
        OnlineViewTest::SetUp();
    }
};

TEST_F(OfflineStartTest, TheCoverComesOverTheMainScreenAndLeavesItUsableOnceTheNetworkIsBack) {
    ASSERT_TRUE(UIManager::GetUIActive(UIName::GameView));
    EXPECT_TRUE(Covered());
    EXPECT_TRUE(OnTop());
    engine::GameObject* settings = FindNamed(*UIManager::Transform, "Btn_Setting");
    ASSERT_NE(settings, nullptr);
    // The click goes through the event system at the button's place, so whatever lies in front can
    // take it. Calling the button's handler directly would prove nothing about the cover.
    world.System<engine::UiSystem>().Events().Click(*settings->GetRectTransform());
    RunFrames(1);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::SettingView)) << "the cover takes the tap";

    Online = true;
    EXPECT_LE(FramesUntilUncovered(60), 30);
    EXPECT_FALSE(Covered());
    world.System<engine::UiSystem>().Events().Click(*settings->GetRectTransform());
    RunFrames(1);
    EXPECT_TRUE(UIManager::GetUIActive(UIName::SettingView));
}

TEST_F(OnlineViewTest, ItClosesWithinHalfASecondWhateverTheMomentTheNetworkReturns) {
    // The waits fall before, next to and after the checks at frames 30 and 60. After 75 frames,
    // for example, the next check is at frame 90, 15 frames away.
    for (int wait : {0, 1, 14, 29, 30, 75}) {
        SCOPED_TRACE(wait);
        Online = false;
        UIManager::Open(UIName::SettingView);
        ASSERT_TRUE(Covered());
        RunFrames(wait);
        ASSERT_TRUE(Covered()) << "no network, no way past";
        Online = true;
        EXPECT_LE(FramesUntilUncovered(120), 30);
        EXPECT_FALSE(Covered());
        EXPECT_TRUE(UIManager::GetUIActive(UIName::SettingView)) << "what was beneath stays";
    }
}

TEST_F(OnlineViewTest, ANetworkThatComesAndGoesBetweenTwoChecksKeepsTheCoverUp) {
    Online = false;
    UIManager::Open(UIName::SettingView);
    RunFrames(10);
    Online = true;
    RunFrames(10);
    Online = false;
    RunFrames(15);
    // Offline runs from frame 20 to 35, so the check at frame 30 finds no network. The next is at
    // frame 60, which is 25 frames on and gives the bound below.
    EXPECT_TRUE(Covered()) << "the check at half a second fell in the gap";
    Online = true;
    EXPECT_LE(FramesUntilUncovered(60), 25);
}

TEST_F(OnlineViewTest, AViewOpenedWhileOfflineStaysBeneathTheCoverAndEveryPollEndsWithIt) {
    Online = false;
    // Two openings while offline, so two polling chains.
    UIManager::Open(UIName::SettingView);
    UIManager::Close(UIName::SettingView);
    UIManager::Open(UIName::FinishView, 5.0f);
    // Long enough for two checks, at 0.5 and 1.0 seconds, to find the device still offline.
    RunSeconds(1.2);
    ASSERT_TRUE(Covered());
    EXPECT_TRUE(OnTop());
    Tap("FinishView/Panel/Btn_AdMore");
    EXPECT_EQ(SdkCallCount("ShowVideo"), 0u) << "the cover takes the tap";
    EXPECT_TRUE(UIManager::GetUIActive(UIName::FinishView));

    Online = true;
    FramesUntilUncovered(60);
    ASSERT_FALSE(Covered());
    EXPECT_FALSE(Node("OnlineView")->GetComponent<game::OnlineView>()->HasRoutines())
        << "both polling chains end when the cover goes";
    Tap("FinishView/Panel/Btn_AdMore");
    // The same tap now gets through. A count of exactly 1 also shows that the covered tap was
    // dropped and not kept for later.
    EXPECT_EQ(SdkCallCount("ShowVideo"), 1u);
}

TEST_F(OnlineViewTest, OpeningTheCoverItselfAsksNothingOfTheNetworkAndNeverReopensIt) {
    Online = false;
    UIManager::Open(UIName::OnlineView);
    EXPECT_TRUE(Covered());
    EXPECT_TRUE(OnTop());
    Online = true;
    // Opened directly instead of through another view, the cover must still poll and close itself.
    EXPECT_LE(FramesUntilUncovered(60), 30);
}

} // namespace
