// The main screen's two tabs: how long their size change takes, and the hidden gold grant's press counts,
// which outlive a reopening of the screen.

#include "GameViewFixture.h"

#include "game/views/GameSettings.h"

using game::GameView;

namespace {

class GameViewTabsTest : public testing_support::GameViewFixture {
protected:
    // After one finished run, so the tabs are shown.
    GameViewTabsTest() { StoredRecord = R"({"Mission":1,"FirstTime":false,"GameTime":1})"; }
    static engine::Vec2 SizeOf(const engine::Component& control) {
        return control.GetGameObject().GetRectTransform()->SizeDelta;
    }
    void PressTab(engine::Handle<engine::Button> GameView::*tab, int times) {
        for (int i = 0; i < times; ++i) {
            Press(*(View().*tab));
        }
    }
    static constexpr int U = game::GameSettings::GrantUpgradesPresses;
    static constexpr int S = game::GameSettings::GrantSkinsPresses;
};

TEST_F(GameViewTabsTest, AChosenTabGrowsOverATenthOfASecondNotAtOnce) {
    RunSeconds(0.2);
    ASSERT_EQ(SizeOf(*View().m_Btn_Upgrades), (engine::Vec2{161, 91}));
    // The press is handled at the start of its frame and the size moves in that same frame, so at 1/60 s a
    // frame the tenth of a second ends with the press frame and five more.
    Press(*View().m_Btn_Upgrades);
    for (int frame = 1; frame < 6; ++frame) {
        float width = SizeOf(*View().m_Btn_Upgrades).x;
        EXPECT_GT(width, 161) << "frame " << frame;
        EXPECT_LT(width, 181) << "frame " << frame << ": still growing";
        RunFrames(1);
    }
    EXPECT_EQ(SizeOf(*View().m_Btn_Upgrades), (engine::Vec2{181, 91}));

    Press(*View().m_Btn_Skins);
    RunFrames(4);
    EXPECT_LT(SizeOf(*View().m_Btn_Skins).x, 181) << "the other tab takes the same time";
    RunFrames(1);
    EXPECT_EQ(SizeOf(*View().m_Btn_Skins), (engine::Vec2{181, 91}));
    EXPECT_EQ(SizeOf(*View().m_Btn_Upgrades), (engine::Vec2{161, 91}));
}

TEST_F(GameViewTabsTest, TheHiddenGrantsPressCountsSurviveAReopening) {
    PressTab(&GameView::m_Btn_Upgrades, U);
    Reopen();
    PressTab(&GameView::m_Btn_Skins, S - 1);
    Reopen();
    EXPECT_EQ(Record().Gold(), 0);
    PressTab(&GameView::m_Btn_Skins, 1);
    EXPECT_EQ(Record().Gold(), game::BagDataCenter::MaxGold) << "the counts went on across both openings";
}

} // namespace
