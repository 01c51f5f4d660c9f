// The level-complete screen on the real game: it counts the run at once, then after two seconds moves the
// player on to the next mission as a fresh start and saves.

#include "engine/ui/Joystick.h"
#include "game/ScreenFixture.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"

using game::UIManager;
using game::UIName;
using game::UpgradeType;
using Levels = std::map<UpgradeType, int>;
using Texts = std::vector<std::string>;

namespace {

// Opens the level-complete screen, directly or by cutting enough of the picture, and follows the
// record through it. The opening counts the run and saves; two seconds later the mission goes up,
// gold and some upgrades are cleared, and the main screen returns. Record() is the live data the
// tests prepare, while Saved() shows what was stored, so both can be compared at each stage.
class LevelFinishViewTest : public testing_support::ScreenFixture {
protected:
    game::BagDataCenter& Record() { return game::DataManager::I().DataCenter; }
};

TEST_F(LevelFinishViewTest, AfterTwoSecondsTheNextMissionStartsFreshWithTheInGameUpgradesKept) {
    game::BagDataCenter& record = Record();
    record.Mission = 3;
    record.GameTime = 5;
    record.ChangeGold(250);
    // Length and Size are here to be lost; Treadmill, Multiplier and Fuil must survive the change
    // of mission.
    record.UpgradeLevel = {{UpgradeType::Length, 2},
                           {UpgradeType::Size, 1},
                           {UpgradeType::Treadmill, 1},
                           {UpgradeType::Multiplier, 2},
                           {UpgradeType::Fuil, 3}};
    game::GameManager& gm = game::GameManager::I();
    // A value other than 0, so the check after the opening proves a reset.
    gm.PlayTime = 4;
    gm.JoyStick->GetGameObject().SetActive(true);

    UIManager::Open(UIName::LevelFinishView);
    EXPECT_TRUE(UIManager::GetUIActive(UIName::LevelFinishView));
    EXPECT_EQ(Events(), Texts{"lv_3_finish"}) << "still the completed mission's number";
    EXPECT_TRUE(Interstitials().empty());
    EXPECT_FALSE(EffectPlaying("Finish"));
    EXPECT_EQ(gm.PlayTime, 0);
    EXPECT_FALSE(gm.JoyStick->GetGameObject().ActiveSelf());
    // 5 runs before plus this one make 6, while the mission is still 3 until the wait is over.
    EXPECT_EQ(Saved().GameTime, 6) << "the run is counted and saved at the opening";
    EXPECT_EQ(Saved().Mission, 3);

    // Two seconds are 120 frames: the screen must still be up after 119 and gone after one more.
    RunFrames(119);
    EXPECT_TRUE(UIManager::GetUIActive(UIName::LevelFinishView));
    EXPECT_EQ(record.Mission, 3);
    RunFrames(1);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::LevelFinishView));
    const Levels kept{{UpgradeType::Treadmill, 1}, {UpgradeType::Fuil, 3}, {UpgradeType::Multiplier, 2}};
    // The live record and the stored one must agree, so a change made after the last save would
    // show here.
    for (const game::BagDataCenter& seen : {record, Saved()}) {
        EXPECT_EQ(seen.Mission, 4);
        EXPECT_EQ(seen.Gold(), 0);
        EXPECT_EQ(seen.UpgradeLevel, kept);
        EXPECT_EQ(seen.GameTime, 6);
    }
    EXPECT_TRUE(UIManager::GetUIActive(UIName::GameView)) << "the main screen opens for the new mission";
}

TEST_F(LevelFinishViewTest, RunsOfBothEndScreensAreCountedTogether) {
    UIManager::Open(UIName::FinishView, 0.0f);
    UIManager::Close(UIName::FinishView);
    UIManager::Open(UIName::LevelFinishView);
    // One run from each end screen makes 2.
    EXPECT_EQ(Saved().GameTime, 2);
    // Lets the first level-complete screen finish and close, so the next Open is a new run.
    RunSeconds(2);
    UIManager::Open(UIName::LevelFinishView);
    RunSeconds(2);
    EXPECT_EQ(Saved().GameTime, 3);
    // The record starts at mission 1 and two completed levels lead to 3; FinishView adds a run but
    // no mission.
    EXPECT_EQ(Saved().Mission, 3);
}

TEST_F(LevelFinishViewTest, CuttingEnoughOfThePictureMovesTheRunOnToTheNextMission) {
    game::GameManager& gm = game::GameManager::I();
    game::BagDataCenter& record = Record();
    record.AllSkin = {1, 3, 5, 7};
    // One upgrade of each sort: Power is dropped with the mission, Multiplier stays.
    record.UpgradeLevel = {{UpgradeType::Power, 1}, {UpgradeType::Multiplier, 1}};
    // Gold the run's pop-ups credited.
    record.ChangeGold(180);
    // The crusher's work, sped up: the cut count passes the completion threshold.
    while (gm.MissionProgress() <= game::ConfigManager::I().SOConfig().MissionProgress) {
        // Progress equal to the threshold is not enough, so the loop adds cuts until it is
        // strictly above.
        gm.AddCutNum();
    }
    // The test does not open the screen itself; this frame gives the game the chance to notice the
    // progress and do so.
    RunFrames(1);
    ASSERT_TRUE(UIManager::GetUIActive(UIName::LevelFinishView));
    EXPECT_FALSE(gm.JoyStick->GetGameObject().ActiveSelf());
    RunSeconds(2);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::LevelFinishView));
    game::BagDataCenter saved = Saved();
    EXPECT_EQ(saved.Mission, 2);
    EXPECT_EQ(saved.Gold(), 0);
    EXPECT_EQ(saved.UpgradeLevel, (Levels{{UpgradeType::Multiplier, 1}}));
    EXPECT_EQ(saved.GameTime, 1);
    EXPECT_TRUE(UIManager::GetUIActive(UIName::GameView));
    EXPECT_EQ(gm.CutCount(), 0) << "the main screen builds the next mission's picture";
}

} // namespace
