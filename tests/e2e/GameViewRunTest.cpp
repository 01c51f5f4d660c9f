// The main screen's states and its run display on the real game: what each state shows, the fuel gauge and
// its warning, where a run ends and which screen that opens, the bonus-gold offer and the controls that
// float over the gold trigger.
//
// At level 0 the tank holds 1200 (Fuil) and a run may burn 900 of it (Oil): the usable fuel is 900. The
// warning shows below 15 % of the tank and a mission completes past 95 % of the picture.

#include "GameViewFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/config/ConfigManager.h"
#include "game/core/NumberText.h"
#include "game/gameplay/GoldTrigger.h"

#include <algorithm>

using game::GameView;
using game::UIManager;
using game::UIName;

namespace {

class GameViewRunTest : public testing_support::GameViewFixture {
protected:
    GameViewRunTest() { StoredRecord = R"({"Gold":0,"FirstTime":false,"GameTime":1})"; }

    // The controls that are on screen, in a fixed order.
    std::string ShownControls() {
        GameView& v = View();
        const std::pair<const char*, const engine::Component*> controls[] = {
            {"level-upgrades", v.m_Trans_LevelUpgrade.Get()},
            {"game-upgrades", v.m_Trans_GameUpgrade.Get()},
            {"game-close", v.m_Btn_GameUpgradeClose.Get()},
            {"skins", v.m_Trans_Skin.Get()},
            {"skin-close", v.m_Btn_SkinClose.Get()},
            {"upgrades-tab", v.m_Btn_Upgrades.Get()},
            {"skins-tab", v.m_Btn_Skins.Get()},
            {"play", v.m_Btn_Play.Get()},
            {"progress", v.m_Trans_ProgressBg.Get()},
            {"back", v.m_Btn_Back.Get()},
            {"joystick", Game().JoyStick.Get()},
        };
        std::string shown;
        for (const auto& [name, control] : controls) {
            if (Visible(*control)) {
                shown += shown.empty() ? name : std::string(" ") + name;
            }
        }
        return shown;
    }
    static engine::Vec2 SizeOf(const engine::Component& control) {
        return control.GetGameObject().GetRectTransform()->SizeDelta;
    }
    void Play() {
        Press(*View().m_Btn_Play);
        ASSERT_EQ(View().CurrentStatus(), GameView::Status::Play);
    }
    // Cuts cubes, as the crushing zone counts them, until the progress is the largest that does not pass the
    // threshold, or one cube more.
    void CutToThreshold(bool onePast) {
        float threshold = game::ConfigManager::I().SOConfig().MissionProgress;
        float cubes = static_cast<float>(Game().CubeCount());
        while (static_cast<float>(Game().CutCount() + 1) / cubes <= threshold) {
            Game().AddCutNum();
        }
        if (onePast) {
            Game().AddCutNum();
        }
    }
    // The tank (the Fuil effect) and the fuel a run may burn (the Oil effect, at most the tank), in whole
    // units.
    static int Effect(game::UpgradeType type) {
        return static_cast<int>(game::ConfigManager::I().FindUpgradeByType(type)->Parm);
    }
    static float Capacity() { return static_cast<float>(Effect(game::UpgradeType::Fuil)); }
    static float Usable() {
        return static_cast<float>(std::min(Effect(game::UpgradeType::Oil), Effect(game::UpgradeType::Fuil)));
    }
    // The fuel left below which the warning shows.
    static float WarningLevel() { return game::ConfigManager::I().SOConfig().FlurTipPercent * Capacity(); }
    float FuelHeight() const { return View().m_Trans_Fuel->SizeDelta.y; }
    float TankHeight() const { return View().m_Trans_FuelBg->SizeDelta.y; }
};

TEST_F(GameViewRunTest, EachStateShowsItsPanelsTabsAndButtons) {
    EXPECT_EQ(ShownControls(), "level-upgrades upgrades-tab skins-tab play");
    Press(*View().m_Btn_Upgrades);
    EXPECT_EQ(ShownControls(), "game-upgrades game-close upgrades-tab skins-tab play");
    RunSeconds(0.2);
    EXPECT_EQ(SizeOf(*View().m_Btn_Upgrades), (engine::Vec2{181, 91})) << "the chosen tab grows";
    EXPECT_EQ(SizeOf(*View().m_Btn_Skins), (engine::Vec2{161, 91}));
    Press(*View().m_Btn_Skins);
    EXPECT_EQ(ShownControls(), "skins skin-close upgrades-tab skins-tab play");
    RunSeconds(0.2);
    EXPECT_EQ(SizeOf(*View().m_Btn_Upgrades), (engine::Vec2{161, 91}));
    EXPECT_EQ(SizeOf(*View().m_Btn_Skins), (engine::Vec2{181, 91}));
    Press(*View().m_Btn_SkinClose);
    EXPECT_EQ(ShownControls(), "level-upgrades upgrades-tab skins-tab play");
    Play();
    EXPECT_EQ(ShownControls(), "progress back joystick");
    RunSeconds(0.2);
    EXPECT_EQ(SizeOf(*View().m_Btn_Skins), (engine::Vec2{161, 91}));
    Press(*View().m_Btn_Back);
    EXPECT_EQ(ShownControls(), "level-upgrades upgrades-tab skins-tab play") << "back drops the run";
    EXPECT_EQ(View().CurrentStatus(), GameView::Status::LevelUpgrade);
}

TEST_F(GameViewRunTest, BeforeTheFirstFinishedRunThereAreNoTabs) {
    Record().GameTime = 0;
    Reopen();
    EXPECT_EQ(ShownControls(), "level-upgrades play");
    Play();
    EXPECT_EQ(ShownControls(), "progress back joystick");
}

TEST_F(GameViewRunTest, TheRunEndsOnlyOnceTheFuelUsedPassesTheUsableFuel) {
    Play();
    ASSERT_LT(Usable(), Capacity()) << "the level-0 allowance is smaller than the tank";
    Game().UseOil = Usable();
    RunFrames(1);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::FinishView)) << "exactly all of it still runs";
    EXPECT_EQ(Game().UseOil, Usable());
    EXPECT_EQ(FuelHeight(), 0);
    Game().UseOil = Usable() + 0.5f;
    RunFrames(1);
    EXPECT_TRUE(UIManager::GetUIActive(UIName::FinishView));
    EXPECT_EQ(Game().UseOil, 0) << "cleared as the run ends";
    EXPECT_FALSE(UIManager::GetUIActive(UIName::LevelFinishView));
}

TEST_F(GameViewRunTest, TheMissionCompletesPastTheThresholdAndItsScreenOpensOncePerRun) {
    Play();
    CutToThreshold(false);
    Game().UseOil = 10;
    RunFrames(1);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::LevelFinishView)) << "at the threshold it is not complete";
    EXPECT_EQ(Game().UseOil, 10);
    CutToThreshold(true);
    int runs = Record().GameTime;
    RunFrames(1);
    EXPECT_TRUE(UIManager::GetUIActive(UIName::LevelFinishView));
    EXPECT_EQ(Game().UseOil, 0);
    Game().UseOil = 5;
    RunFrames(30);
    EXPECT_EQ(Record().GameTime, runs + 1) << "opened once while the progress stays past the threshold";
    EXPECT_EQ(Game().UseOil, 0) << "but the fuel is cleared every frame";
    Game().UseOil = 2000;
    RunFrames(1);
    EXPECT_EQ(Game().UseOil, 0);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::FinishView)) << "no finish screen over the completed mission";
}

TEST_F(GameViewRunTest, TheGaugeShowsTheTankAndTheFuelLeftAndWarnsBelowItsShareOfTheTank) {
    Play();
    EXPECT_EQ(TankHeight(), Capacity());
    EXPECT_EQ(FuelHeight(), Usable());
    Game().UseOil = Usable() - WarningLevel() - 1;
    RunFrames(1);
    EXPECT_FLOAT_EQ(FuelHeight(), WarningLevel() + 1);
    EXPECT_FALSE(On(*View().m_Trans_FuelTip));
    Game().UseOil = Usable() - WarningLevel() + 1;
    RunFrames(1);
    EXPECT_TRUE(On(*View().m_Trans_FuelTip));

    Game().UseOil = Usable() + 1;
    RunFrames(1);
    ASSERT_TRUE(UIManager::GetUIActive(UIName::FinishView));
    float fuelShown = FuelHeight();
    Game().UseOil = 1;
    Game().AddCutNum();
    RunFrames(1);
    EXPECT_EQ(FuelHeight(), fuelShown) << "the gauge keeps its heights under the finish screen";
    EXPECT_FALSE(On(*View().m_Trans_FuelTip)) << "the warning goes on";
    EXPECT_EQ(View().m_SLImg_Progress->FillAmount, Game().MissionProgress()) << "so does the progress bar";
    EXPECT_GT(View().m_SLImg_Progress->FillAmount, 0);
}

class GameViewBigAllowanceTest : public GameViewRunTest {
protected:
    // The first Oil level whose allowance is larger than the level-0 tank.
    void SetUp() override {
        GameViewRunTest::SetUp();
        float tank = UpgradeRow(game::UpgradeType::Fuil, 0).Parm;
        for (int level = 0;; ++level) {
            if (UpgradeRow(game::UpgradeType::Oil, level).Parm > tank) {
                Record().UpgradeLevel[game::UpgradeType::Oil] = level;
                Reopen();
                return;
            }
        }
    }
};

TEST_F(GameViewBigAllowanceTest, TheTankLimitsAnAllowanceLargerThanItself) {
    Play();
    EXPECT_EQ(FuelHeight(), Capacity());
    Game().UseOil = Capacity();
    RunFrames(1);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::FinishView));
    EXPECT_TRUE(On(*View().m_Trans_FuelTip)) << "the warning is taken against the tank";
    Game().UseOil = Capacity() + 1;
    RunFrames(1);
    EXPECT_TRUE(UIManager::GetUIActive(UIName::FinishView));
}

TEST_F(GameViewRunTest, TheBonusGoldOfferComesAfterManyFinishesWithAGoodRunAndPaysWhatTheRunHasThen) {
    Play();
    Game().PlayTime = 15;
    Game().AddLevelReward(12.5f);
    RunFrames(1);
    EXPECT_FALSE(On(*View().m_Btn_AdGoldMore)) << "15 finishes are not enough";
    Game().PlayTime = 16;
    RunFrames(1);
    ASSERT_TRUE(On(*View().m_Btn_AdGoldMore));
    EXPECT_EQ(View().m_Txt_AdGoldMore->Content, "+37.5");

    Press(*View().m_Btn_AdGoldMore);
    ASSERT_EQ(SdkCallCount("ShowVideo"), 1u);
    Game().AddLevelReward(10);
    AnswerVideo("success");
    EXPECT_EQ(Record().Gold(), 67.5f) << "the run's gold when the video ends, three times";
    EXPECT_EQ(Saved().Gold(), 67.5f);
    EXPECT_TRUE(On(*View().m_Btn_AdGoldMore)) << "the offer stays";

    Record().ChangeGold(9999990 - Record().Gold());
    Press(*View().m_Btn_AdGoldMore);
    AnswerVideo("success");
    EXPECT_EQ(Record().Gold(), game::BagDataCenter::MaxGold);

    Game().AddLevelReward(10 - Game().LevelReward());
    RunFrames(1);
    EXPECT_FALSE(On(*View().m_Btn_AdGoldMore)) << "a run worth exactly 10 is not enough";
    Press(*View().m_Btn_Back);
    Game().AddLevelReward(50);
    RunFrames(1);
    EXPECT_FALSE(On(*View().m_Btn_AdGoldMore)) << "never outside a run";
}

class GameViewUpgradedLevelTest : public GameViewRunTest {
protected:
    GameViewUpgradedLevelTest() {
        StoredRecord = R"({"FirstTime":false,"GameTime":1,"UpgradeLevel":{"Fuil":2,"Multiplier":1}})";
    }
    // Where the main camera shows a world point, in screen pixels.
    static engine::Vec2 OnScreen(engine::Vec3 world) {
        engine::Vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    engine::Vec2 PivotOnScreen(const engine::Component& control) {
        engine::RectTransform& rect = *control.GetGameObject().GetRectTransform();
        engine::RectTransform::Rect r = world.System<engine::UiSystem>().ScreenRect(rect);
        return {r.x + r.width * rect.Pivot.x, r.y + r.height * rect.Pivot.y};
    }
    static void ExpectNear(engine::Vec2 a, engine::Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 0.01f);
        EXPECT_NEAR(a.y, b.y, 0.01f);
    }
};

TEST_F(GameViewUpgradedLevelTest, TheTankModelRisesWithTheTankAndTheMultiplierFloatsOverTheGold) {
    const game::GameTuning& tuning = game::ConfigManager::I().SOConfig();
    engine::Vec3 tank = Game().YouXiang->Position();
    float tankSize = UpgradeRow(game::UpgradeType::Fuil, 2).Parm;
    EXPECT_FLOAT_EQ(tank.y, tuning.YouXiangBeginY + tuning.YouXiangGapY * tankSize);
    EXPECT_EQ(TankHeight(), tankSize);
    EXPECT_EQ(View().m_Txt_GoldCreate->Content,
              "X" + game::GeneralFloatText(UpgradeRow(game::UpgradeType::Multiplier, 1).Parm));

    engine::Vec3 gold = Game().GoldTrigger->CreateGoldPoint->Position();
    // Placed in the update, from where the camera was left after the frame before.
    RunFrames(1);
    ExpectNear(PivotOnScreen(*View().m_Txt_GoldCreate), OnScreen(gold + engine::Vec3{0, 0.3f, 0}));
    ExpectNear(PivotOnScreen(*View().m_Btn_AdGoldMore), OnScreen(gold + View().PosGap));
    Play();
    // The run camera blends in over a few frames; the labels follow it every frame.
    RunSeconds(1);
    ExpectNear(PivotOnScreen(*View().m_Txt_GoldCreate), OnScreen(gold + engine::Vec3{0, 0.3f, 0}));
    EXPECT_EQ(Game().YouXiang->Position().x, tank.x);
    EXPECT_EQ(Game().YouXiang->Position().z, tank.z);
}

TEST_F(GameViewRunTest, WithoutTheMultiplierTheLabelOverTheGoldIsEmpty) {
    EXPECT_EQ(View().m_Txt_GoldCreate->Content, "");
}

} // namespace
