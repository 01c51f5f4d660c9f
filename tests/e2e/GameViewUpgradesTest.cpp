// The upgrade cards of the main screen on the real tables: the four states a card can show, the video offer
// that only the card last tried with gold makes, at most twice per group between two openings, what each
// button reports, and the hidden gold grant.
//
// Level-0 prices on the real table: Length 600, Oil 150, Power 200, Size 250, Treadmill 400, Fuil 300,
// Multiplier 800; the next levels of Oil cost 270 and 390, of Power 380 and 560, of Size 470, of
// Treadmill 900.

#include "GameViewFixture.h"

#include "game/views/GameSettings.h"

using game::GameView;
using game::UpgradeType;
using Lines = std::vector<std::string>;

namespace {

class GameViewUpgradesTest : public testing_support::GameViewFixture {
protected:
    // Mission 1 limits Size to level 2, which this player has; the tabs are open after one finished run.
    GameViewUpgradesTest() {
        StoredRecord = R"({"Gold":350,"Mission":1,"FirstTime":false,"GameTime":1,"UpgradeLevel":{"Size":2}})";
    }
};

TEST_F(GameViewUpgradesTest, EachCardShowsWhetherItIsAffordableOutOfReachOnOfferOrAtItsMaximum) {
    EXPECT_EQ(RowState(UpgradeType::Length), "600 blocked");
    EXPECT_EQ(RowState(UpgradeType::Oil), "150");
    EXPECT_EQ(RowState(UpgradeType::Power), "200");
    EXPECT_EQ(RowState(UpgradeType::Size), "MAX blocked");
    EXPECT_EQ(RowState(UpgradeType::Treadmill), "400 blocked") << "hidden cards are kept up to date too";
    EXPECT_EQ(RowState(UpgradeType::Fuil), "300");

    PressRow(UpgradeType::Oil);
    EXPECT_EQ(Record().Gold(), 200);
    EXPECT_EQ(RowState(UpgradeType::Oil), "270 blocked video 70") << "the card just bought, now short";
    EXPECT_EQ(RowState(UpgradeType::Power), "200") << "a balance equal to the price buys";
    EXPECT_EQ(RowState(UpgradeType::Length), "600 blocked") << "no offer on a card not tried with gold";

    PressRow(UpgradeType::Power);
    EXPECT_EQ(Record().Gold(), 0);
    EXPECT_EQ(game::DataManager::I().GetLevel(UpgradeType::Power), 1);
    EXPECT_EQ(RowState(UpgradeType::Power), "380 blocked video 380");
    EXPECT_EQ(RowState(UpgradeType::Oil), "270 blocked") << "only the last card tried offers a video";
}

TEST_F(GameViewUpgradesTest, AFailedGoldPurchaseStillMakesItsCardTheOneThatOffersAVideo) {
    PressRow(UpgradeType::Length);
    EXPECT_EQ(Record().Gold(), 350) << "600 is out of reach";
    EXPECT_EQ(View().LastUpgrade(), UpgradeType::Length);
    // The cards are drawn again at the next change of state.
    Reopen();
    EXPECT_EQ(RowState(UpgradeType::Length), "600 blocked video 250");
}

class GameViewVideoUpgradesTest : public testing_support::GameViewFixture {
protected:
    // Mission 3 allows Power up to level 3 and Size up to 4.
    GameViewVideoUpgradesTest() {
        StoredRecord = R"({"Gold":200,"Mission":3,"FirstTime":false,"GameTime":1})";
    }
    void BuyWithVideo(UpgradeType type) {
        PressRow(type);
        ASSERT_EQ(SdkCallCount("ShowVideo"), 1u);
        Sdk->Calls.clear();
        AnswerVideo("success");
    }
};

TEST_F(GameViewVideoUpgradesTest, EachGroupTakesTwoVideosUntilTheScreenOpensAgain) {
    PressRow(UpgradeType::Power);
    ASSERT_EQ(RowState(UpgradeType::Power), "380 blocked video 380");
    BuyWithVideo(UpgradeType::Power);
    EXPECT_EQ(game::DataManager::I().GetLevel(UpgradeType::Power), 2);
    EXPECT_EQ(RowState(UpgradeType::Power), "560 blocked video 560") << "one video taken, one left";
    BuyWithVideo(UpgradeType::Power);
    EXPECT_EQ(RowState(UpgradeType::Power), "MAX blocked");

    Record().ChangeGold(250);
    PressRow(UpgradeType::Size);
    EXPECT_EQ(RowState(UpgradeType::Size), "470 blocked") << "the level upgrades have had their two videos";

    Press(*View().m_Btn_Upgrades);
    Record().ChangeGold(400);
    PressRow(UpgradeType::Treadmill);
    EXPECT_EQ(RowState(UpgradeType::Treadmill), "900 blocked video 900") << "the in-game group counts apart";

    Reopen();
    EXPECT_EQ(RowState(UpgradeType::Treadmill), "900 blocked video 900");
    Record().ChangeGold(470);
    PressRow(UpgradeType::Size);
    EXPECT_EQ(RowState(UpgradeType::Size), "690 blocked video 690") << "a new opening, new videos";
}

TEST_F(GameViewVideoUpgradesTest, AVideoTakesTheWholeBalanceAndPaysTheCardAskedForWhenItArrivesLate) {
    PressRow(UpgradeType::Power);
    Record().ChangeGold(100);
    PressRow(UpgradeType::Power);
    ASSERT_EQ(SdkCallCount("ShowVideo"), 1u) << "the card still showed its offer";
    // The player moves on while the video plays.
    Press(*View().m_Btn_Upgrades);
    AnswerVideo("success");
    EXPECT_EQ(Record().Gold(), 0);
    EXPECT_EQ(game::DataManager::I().GetLevel(UpgradeType::Power), 2);
    EXPECT_EQ(View().CurrentStatus(), GameView::Status::GameUpgrade)
        << "the refresh keeps the player's state";
    EXPECT_EQ(Saved().UpgradeLevel.at(UpgradeType::Power), 2);
    EXPECT_EQ(View().LastUpgrade(), UpgradeType::Power) << "a video purchase is not a gold attempt";
}

TEST_F(GameViewVideoUpgradesTest, AVideoNotWatchedToTheEndChangesNothing) {
    PressRow(UpgradeType::Power);
    PressRow(UpgradeType::Power);
    AnswerVideo("fail");
    EXPECT_EQ(game::DataManager::I().GetLevel(UpgradeType::Power), 1);
    EXPECT_EQ(RowState(UpgradeType::Power), "380 blocked video 380");
}

// Mission 3 and no gold: every purchase fails, so only what the buttons themselves send reaches the SDK.
class GameViewButtonReportsTest : public GameViewVideoUpgradesTest {
protected:
    GameViewButtonReportsTest() { StoredRecord = R"({"Gold":0,"Mission":3,"FirstTime":false,"GameTime":1})"; }
    // Placements and events in the order they reached the SDK.
    Lines Reports() const {
        Lines out;
        for (const engine::NativeBridgeRecorder::Call& call : Sdk->Calls) {
            if (call.Method == "ShowInterstitial" || call.Method == "LogEvent") {
                out.push_back((call.Method == "LogEvent" ? "event " : "ad ") +
                              std::get<std::string>(call.Args[0]));
            }
        }
        return out;
    }
};

TEST_F(GameViewButtonReportsTest, EachButtonAsksForItsInterstitialFirstThenLogsItsEvent) {
    for (UpgradeType type : {UpgradeType::Length, UpgradeType::Oil, UpgradeType::Power, UpgradeType::Size}) {
        PressRow(type);
    }
    Press(*View().m_Btn_Upgrades);
    for (UpgradeType type : {UpgradeType::Treadmill, UpgradeType::Fuil, UpgradeType::Multiplier}) {
        PressRow(type);
    }
    Press(*View().m_Btn_GameUpgradeClose);
    Press(*View().m_Btn_Skins);
    Press(*View().m_Btn_SkinClose);
    Press(*View().m_Btn_Play);
    Press(*View().m_Btn_Back);
    Press(*View().m_Btn_Setting);
    EXPECT_EQ(Reports(), (Lines{"event length", "event fuel", "event power", "event size", "ad time",
                                "event upgrades", "ad time", "event skins", "ad play", "event lv_3_start",
                                "ad back", "event lv_3_back", "ad time", "event setup"}));
    EXPECT_TRUE(game::UIManager::GetUIActive(game::UIName::SettingView));
}

TEST_F(GameViewButtonReportsTest, ACardAtItsMaximumOnlyLogsItsEvent) {
    Record().UpgradeLevel[UpgradeType::Power] = 3;
    Reopen();
    Sdk->Calls.clear();
    PressRow(UpgradeType::Power);
    EXPECT_EQ(Reports(), Lines{"event power"});
    EXPECT_EQ(SdkCallCount("ShowVideo"), 0u);
    EXPECT_EQ(View().LastUpgrade(), UpgradeType::None) << "no purchase was tried";
}

class GameViewHiddenGrantTest : public GameViewUpgradesTest {
protected:
    void PressTab(engine::Handle<engine::Button> GameView::*tab, int times) {
        for (int i = 0; i < times; ++i) {
            Press(*(View().*tab));
        }
    }
    static constexpr int U = game::GameSettings::GrantUpgradesPresses;
    static constexpr int S = game::GameSettings::GrantSkinsPresses;
};

TEST_F(GameViewHiddenGrantTest, EnoughUpgradesPressesThenEnoughSkinsPressesInARowGrantTheGoldOnce) {
    PressTab(&GameView::m_Btn_Upgrades, U - 1);
    PressTab(&GameView::m_Btn_Skins, S);
    EXPECT_EQ(Record().Gold(), 350) << "a skins press before enough upgrades presses starts again";

    PressTab(&GameView::m_Btn_Upgrades, U);
    PressTab(&GameView::m_Btn_Skins, S - 1);
    PressTab(&GameView::m_Btn_Upgrades, 1);
    PressTab(&GameView::m_Btn_Skins, S - 1);
    EXPECT_EQ(Record().Gold(), 350) << "an upgrades press between them restarts the skins count";
    PressTab(&GameView::m_Btn_Skins, 1);
    EXPECT_EQ(Record().Gold(), game::BagDataCenter::MaxGold);
    EXPECT_EQ(View().m_Txt_Money->Content, "10M");
    EXPECT_EQ(View().CurrentStatus(), GameView::Status::Skin);

    Record().ChangeGold(-1000);
    PressTab(&GameView::m_Btn_Skins, S);
    EXPECT_EQ(Record().Gold(), game::BagDataCenter::MaxGold - 1000) << "both counts were cleared";
}

} // namespace
