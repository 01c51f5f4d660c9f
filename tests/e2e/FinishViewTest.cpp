// The finish screen on the real game: what each showing offers, when it can be declined, what it counts and
// saves, and what each of its three ways out credits.

#include "game/views/FinishView.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/ScreenFixture.h"
#include "game/core/NumberText.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/views/GameView.h"

using game::UIManager;
using game::UIName;
using Texts = std::vector<std::string>;

namespace {

constexpr const char* AdMore = "FinishView/Panel/Btn_AdMore";
constexpr const char* FillTank = "FinishView/Panel/Btn_FillTank";
constexpr const char* Close = "FinishView/Panel/Btn_Close";

class FinishViewTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The skins that finished runs grant are owned already, so no announcement covers the screens here.
        Record().AllSkin = {1, 3, 5, 7};
    }
    game::BagDataCenter& Record() { return game::DataManager::I().DataCenter; }
    // What the main screen does when the fuel is spent: the run's gold, already credited, goes along.
    void EndRun(float gold) {
        Record().ChangeGold(gold);
        UIManager::Open(UIName::FinishView, gold);
    }
    std::string MoneyText() {
        return Node("FinishView/Panel/Txt_Money")->GetComponent<engine::Text>()->Content;
    }
    bool JoystickShown() { return game::GameManager::I().JoyStick->GetGameObject().ActiveSelf(); }
    void ExpectCloseHiddenForOneSecond() {
        for (int frame = 0; frame < 59; ++frame) {
            ASSERT_FALSE(Shown(Close)) << "frame " << frame;
            RunFrames(1);
        }
        EXPECT_FALSE(Shown(Close));
        RunFrames(1);
        EXPECT_TRUE(Shown(Close)) << "up after one second";
    }
    // Holds the stick up until the run ends on the finish screen; false when it has not after a minute.
    bool DriveUntilOutOfFuel() {
        for (int frame = 0; frame < 3600 && !UIManager::GetUIActive(UIName::FinishView); ++frame) {
            game::GameManager::I().JoyStick->SetInput({0, 1});
            RunFrames(1);
        }
        game::GameManager::I().JoyStick->Release();
        return UIManager::GetUIActive(UIName::FinishView);
    }
    // Declines once the close button has come up.
    void Decline() {
        RunSeconds(1);
        Tap(Close);
    }
};

TEST_F(FinishViewTest, TheOffersAlternateFromOneShowingToTheNext) {
    const bool goldOffered[] = {true, false, true, false};
    for (bool gold : goldOffered) {
        EndRun(10);
        EXPECT_EQ(Shown(AdMore), gold);
        EXPECT_EQ(Shown(FillTank), !gold) << "exactly one offer at a time";
        Decline();
        ASSERT_FALSE(UIManager::GetUIActive(UIName::FinishView));
    }
}

TEST_F(FinishViewTest, TheCloseButtonStaysHiddenForTheFirstSecondOfEveryShowing) {
    EndRun(10);
    ExpectCloseHiddenForOneSecond();
    Tap(Close);
    // The refill taken at once, before the button came up: its pending return must not reach the next
    // showing.
    EndRun(10);
    Tap(FillTank);
    AnswerVideo("success");
    ASSERT_FALSE(UIManager::GetUIActive(UIName::FinishView));
    EndRun(10);
    ExpectCloseHiddenForOneSecond();
}

TEST_F(FinishViewTest, TappingWhereTheCloseButtonWillBeDoesNothingInTheFirstSecond) {
    EndRun(10);
    RunSeconds(0.5);
    Tap(Close);
    EXPECT_TRUE(UIManager::GetUIActive(UIName::FinishView));
    EXPECT_EQ(SdkCallCount("ShowVideo"), 0u);
}

TEST_F(FinishViewTest, EveryShowingCountsTheRunSavesItAndReportsIt) {
    Record().Mission = 7;
    game::GameManager::I().PlayTime = 3;
    game::GameManager::I().JoyStick->GetGameObject().SetActive(true);
    EndRun(42.5f);
    EXPECT_EQ(Record().GameTime, 1);
    EXPECT_EQ(Saved().GameTime, 1) << "saved at the opening, before any choice";
    EXPECT_FLOAT_EQ(Saved().Gold(), 42.5f);
    EXPECT_EQ(game::GameManager::I().PlayTime, 4);
    EXPECT_EQ(Interstitials(), Texts{"finish"});
    EXPECT_EQ(Events(), Texts{"lv_7_finish"});
    EXPECT_TRUE(EffectPlaying("Finish"));
    EXPECT_FALSE(JoystickShown()) << "no steering while the screen is up";
    EXPECT_EQ(MoneyText(), "+42.5$");

    Decline();
    EndRun(5);
    EXPECT_EQ(Saved().GameTime, 2);
    // The refill lets the run go on, but the run still ended once here and counts.
    Tap(FillTank);
    AnswerVideo("success");
    EndRun(5);
    EXPECT_EQ(Saved().GameTime, 3);
}

TEST_F(FinishViewTest, TheRunsGoldIsShownInItsGeneralForm) {
    const std::pair<float, const char*> cases[] = {
        {0, "+0$"}, {42.5f, "+42.5$"}, {0.1f, "+0.1$"}, {1234.567f, "+1234.567$"}, {9999999, "+9999999$"}};
    for (auto [gold, text] : cases) {
        UIManager::Open(UIName::FinishView, gold);
        EXPECT_EQ(MoneyText(), text);
        UIManager::Close(UIName::FinishView);
    }
}

TEST_F(FinishViewTest, DecliningCreditsNothingMoreButSavesClosesAndReturnsToTheMainScreen) {
    EndRun(42.5f);
    Sdk->Calls.clear();
    Decline();
    EXPECT_FLOAT_EQ(Record().Gold(), 42.5f);
    EXPECT_FLOAT_EQ(Saved().Gold(), 42.5f);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::FinishView));
    EXPECT_TRUE(UIManager::GetUIActive(UIName::GameView));
    EXPECT_EQ(Interstitials(), Texts{"normal"});
    EXPECT_EQ(Events(), Texts{"lv_1_nothanks"});
}

TEST_F(FinishViewTest, TheGoldVideoCreditsExactlyTwiceTheShownAmountOnceWatched) {
    EndRun(42.5f);
    Sdk->Calls.clear();
    Tap(AdMore);
    EXPECT_EQ(SdkCallCount("ShowVideo"), 1u);
    AnswerVideo("skipped");
    EXPECT_FLOAT_EQ(Record().Gold(), 42.5f) << "a video not watched to the end pays nothing";
    EXPECT_TRUE(UIManager::GetUIActive(UIName::FinishView));
    EXPECT_TRUE(Shown(AdMore));

    AnswerVideo("success");
    EXPECT_FLOAT_EQ(Record().Gold(), 42.5f * 3);
    EXPECT_FLOAT_EQ(Saved().Gold(), 42.5f * 3);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::FinishView));
    EXPECT_TRUE(UIManager::GetUIActive(UIName::GameView));
    EXPECT_EQ(Events(), Texts{"lv_1_reward"});
}

TEST_F(FinishViewTest, TheRatingPromptComesAsTheRunBeforeAdStartCloses) {
    struct Case {
        const char* adStart;
        std::vector<size_t> promptsAfterEachClosing;
    };
    const Case cases[] = {{"3", {0, 1, 1, 1}}, {"1", {0, 0, 0, 0}}, {"0", {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adStart);
        Record().GameTime = 0;
        Sdk->OnlineValues["Ad_Start"] = c.adStart;
        world.SendMessage("AdManager", "AfterFetchConfig", "success");
        RunFrames(1);
        Sdk->Calls.clear();
        for (size_t closing = 0; closing < c.promptsAfterEachClosing.size(); ++closing) {
            EndRun(10);
            if (Shown(FillTank)) {
                // Any way out counts, the refill included.
                Tap(FillTank);
                AnswerVideo("success");
            } else {
                Decline();
            }
            EXPECT_EQ(SdkCallCount("showGooglePlayAssess"), c.promptsAfterEachClosing[closing])
                << "closing " << closing;
        }
    }
}

TEST_F(FinishViewTest, AGoldPayloadOfAnotherTypeIsTheCallersError) {
    EXPECT_THROW(UIManager::Open(UIName::FinishView, 42.5), std::bad_any_cast);
}

TEST_F(FinishViewTest, ARunOutOfFuelEndsHereAndTheRefillLetsTheSameRunGoOnUntilItEndsAgain) {
    game::GameManager& gm = game::GameManager::I();
    // The first start goes straight into a run.
    ASSERT_TRUE(JoystickShown());
    ASSERT_TRUE(DriveUntilOutOfFuel());
    EXPECT_EQ(MoneyText(), "+" + game::GeneralFloatText(gm.LevelReward()) + "$");
    EXPECT_EQ(gm.UseOil, 0) << "the main screen empties the meter as the run ends";
    EXPECT_FALSE(JoystickShown());
    EXPECT_TRUE(Shown(AdMore));
    Decline();
    ASSERT_TRUE(UIManager::GetUIActive(UIName::GameView));
    Tap("GameView/Btn_Play");
    ASSERT_TRUE(JoystickShown());

    ASSERT_TRUE(DriveUntilOutOfFuel());
    ASSERT_TRUE(Shown(FillTank));
    int cut = gm.CutCount();
    float gold = Record().Gold();
    float reward = gm.LevelReward();
    Tap(FillTank);
    AnswerVideo("cancelled");
    EXPECT_TRUE(UIManager::GetUIActive(UIName::FinishView)) << "no reward without the whole video";
    EXPECT_FALSE(JoystickShown());
    Sdk->Calls.clear();
    AnswerVideo("success");
    EXPECT_EQ(Events(), Texts{"lv_1_reward_FillTank"});
    // Cut cubes still on their way may reach the gold trigger meanwhile; the refill itself adds nothing.
    EXPECT_FLOAT_EQ(Record().Gold() - gold, gm.LevelReward() - reward) << "the refill pays no gold";
    EXPECT_FALSE(UIManager::GetUIActive(UIName::FinishView));
    EXPECT_TRUE(JoystickShown());
    auto* main = Node("GameView")->GetComponent<game::GameView>();
    EXPECT_EQ(main->CurrentStatus(), game::GameView::Status::Play) << "still the same run";
    EXPECT_EQ(gm.CutCount(), cut) << "the picture was not rebuilt";
    EXPECT_EQ(Saved().GameTime, 2);

    ASSERT_TRUE(DriveUntilOutOfFuel()) << "the refilled tank burns down again";
    EXPECT_EQ(Saved().GameTime, 3) << "a run that ends twice by fuel counts twice";
    EXPECT_EQ(gm.PlayTime, 3);
    EXPECT_TRUE(Shown(AdMore));
}

} // namespace
