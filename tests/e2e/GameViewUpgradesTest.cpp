// The upgrade cards of the main screen on the real tables: the four states a card can show, the video offer
// that only the card last tried with gold makes, at most twice per group between two openings, what each
// button reports, and the hidden gold grant. Prices and limits are read from the tables, so the tests hold
// however the game is tuned.

#include "GameViewFixture.h"

#include "game/views/GameSettings.h"

using game::GameView;
using game::UpgradeType;
using Lines = std::vector<std::string>;

namespace {

// Checks the upgrade cards by setting the balance from table prices, pressing cards and comparing
// the text and badges each card then shows. The constructor stores a record on mission 1, and the
// fixture opens the screen from it. Cards are drawn at an opening or a change of state, so tests
// that set gold or levels directly reopen the screen before reading them. The derived fixtures add
// a mission with room for video purchases and repeated tab presses.
class GameViewUpgradesTest : public testing_support::GameViewFixture {
protected:
    // Back on mission 1 after one finished run, so the tabs are open.
    GameViewUpgradesTest() { StoredRecord = R"({"Mission":1,"FirstTime":false,"GameTime":1})"; }
    static int Level(UpgradeType type) { return game::DataManager::I().GetLevel(type); }
};

TEST_F(GameViewUpgradesTest, EachCardShowsWhetherItIsAffordableOutOfReachOnOfferOrAtItsMaximum) {
    // Size is put at the limit its mission allows, which is what makes the card read MAX.
    Record().UpgradeLevel[UpgradeType::Size] = Mission(1).Size;
    float oil = Price(UpgradeType::Oil, 0), power = Price(UpgradeType::Power, 0);
    // Exactly enough for one level of Oil and one of Power. With prices of 100 and 150 the balance
    // is 250, and buying Oil leaves 150, the price of Power to the coin.
    SetGold(oil + power);
    ASSERT_GT(Price(UpgradeType::Length, 0), oil + power) << "the table leaves the saw out of reach";
    // Once Oil is bought only the price of Power is left, so the second Oil level must cost more
    // for its card to turn short.
    ASSERT_GT(Price(UpgradeType::Oil, 1), power);
    Reopen();
    EXPECT_EQ(RowState(UpgradeType::Length), Money(Price(UpgradeType::Length, 0)) + " blocked");
    EXPECT_EQ(RowState(UpgradeType::Oil), Money(oil));
    EXPECT_EQ(RowState(UpgradeType::Size), "MAX blocked");

    PressRow(UpgradeType::Oil);
    EXPECT_EQ(Record().Gold(), power);
    float nextOil = Price(UpgradeType::Oil, 1);
    EXPECT_EQ(RowState(UpgradeType::Oil), Money(nextOil) + " blocked video " + Money(nextOil - power))
        << "the card just bought, now short";
    EXPECT_EQ(RowState(UpgradeType::Power), Money(power)) << "a balance equal to the price buys";
    EXPECT_EQ(RowState(UpgradeType::Length), Money(Price(UpgradeType::Length, 0)) + " blocked")
        << "no offer on a card not tried with gold";

    PressRow(UpgradeType::Power);
    EXPECT_EQ(Record().Gold(), 0);
    EXPECT_EQ(Level(UpgradeType::Power), 1);
    float nextPower = Price(UpgradeType::Power, 1);
    EXPECT_EQ(RowState(UpgradeType::Power), Money(nextPower) + " blocked video " + Money(nextPower));
    // Oil is still short, but its video offer has gone because Power is now the last card tried
    // with gold.
    EXPECT_EQ(RowState(UpgradeType::Oil), Money(nextOil) + " blocked") << "only the last card tried offers";
}

TEST_F(GameViewUpgradesTest, TheInGameCardsAreKeptUpToDateWhileTheirPanelIsHidden) {
    float tank = Price(UpgradeType::Fuil, 0);
    // The Upgrades tab is never pressed here, so the in-game cards are read while hidden. The
    // balance equals the tank's price, which leaves that card open and the dearer treadmill
    // blocked.
    SetGold(tank);
    ASSERT_GT(Price(UpgradeType::Treadmill, 0), tank);
    Reopen();
    EXPECT_EQ(RowState(UpgradeType::Fuil), Money(tank));
    EXPECT_EQ(RowState(UpgradeType::Treadmill), Money(Price(UpgradeType::Treadmill, 0)) + " blocked");
}

TEST_F(GameViewUpgradesTest, AFailedGoldPurchaseStillMakesItsCardTheOneThatOffersAVideo) {
    float saw = Price(UpgradeType::Length, 0);
    SetGold(saw - 1);
    PressRow(UpgradeType::Length);
    EXPECT_EQ(Record().Gold(), saw - 1) << "one short";
    EXPECT_EQ(View().LastUpgrade(), UpgradeType::Length);
    // The cards are drawn again at the next change of state.
    Reopen();
    // The offer names the gold still missing: the price less a balance of price minus 1 is 1. It
    // also shows that the last card tried is remembered across a reopening.
    EXPECT_EQ(RowState(UpgradeType::Length), Money(saw) + " blocked video 1");
}

class GameViewVideoUpgradesTest : public GameViewUpgradesTest {
protected:
    // A mission that lets Power and Size go three levels up, so that no limit cuts a video offer short.
    void SetUp() override {
        GameViewUpgradesTest::SetUp();
        for (const game::MissionData& mission : game::ConfigManager::I().MissionTable().dataArray) {
            // Three levels are needed because Power is bought once with gold and twice by video,
            // and Size must still have a level to offer after its second purchase.
            if (mission.Power >= 3 && mission.Size >= 3) {
                Record().Mission = mission.Id;
                Reopen();
                // Drops the calls made while the screen opened, so the tests count only their own.
                Sdk->Calls.clear();
                return;
            }
        }
        // Reached only when no mission fits. A fatal failure in SetUp keeps GoogleTest from
        // running the test body.
        FAIL() << "no mission allows three levels of Power and Size";
    }
    void BuyWithVideo(UpgradeType type) {
        // A press on a card without the offer would be a gold attempt instead, so the offer is
        // checked before pressing.
        ASSERT_TRUE(On(RowOf(type).Ad));
        PressRow(type);
        ASSERT_EQ(SdkCallCount("ShowVideo"), 1u);
        Sdk->Calls.clear();
        AnswerVideo("success");
    }
};

TEST_F(GameViewVideoUpgradesTest, EachGroupTakesTwoVideosUntilTheScreenOpensAgain) {
    // A gold purchase has to come first, since only the card last tried with gold offers a video.
    // It spends the exact price, so both videos then start from a balance of 0.
    SetGold(Price(UpgradeType::Power, 0));
    PressRow(UpgradeType::Power);
    BuyWithVideo(UpgradeType::Power);
    EXPECT_EQ(Level(UpgradeType::Power), 2);
    EXPECT_EQ(Record().Gold(), 0);
    EXPECT_TRUE(On(RowOf(UpgradeType::Power).Ad)) << "one video taken, one left";
    BuyWithVideo(UpgradeType::Power);
    EXPECT_EQ(Level(UpgradeType::Power), 3);
    EXPECT_FALSE(On(RowOf(UpgradeType::Power).Ad));

    // Buying Size with gold makes it the last card tried and leaves it short, which would normally
    // bring an offer. Power has already used both videos of the group they share, so none appears.
    SetGold(Price(UpgradeType::Size, 0));
    PressRow(UpgradeType::Size);
    EXPECT_EQ(RowState(UpgradeType::Size), Money(Price(UpgradeType::Size, 1)) + " blocked")
        << "the level upgrades have had their two videos";

    Press(*View().m_Btn_Upgrades);
    SetGold(Price(UpgradeType::Treadmill, 0));
    PressRow(UpgradeType::Treadmill);
    float belt = Price(UpgradeType::Treadmill, 1);
    EXPECT_EQ(RowState(UpgradeType::Treadmill), Money(belt) + " blocked video " + Money(belt))
        << "the in-game group counts apart";

    Reopen();
    // Treadmill is still the last card tried with gold, so its offer is there at once after the
    // reopening.
    EXPECT_TRUE(On(RowOf(UpgradeType::Treadmill).Ad));
    // Pays for the second level of Size, leaving the third as the one on offer.
    SetGold(Price(UpgradeType::Size, 1));
    PressRow(UpgradeType::Size);
    EXPECT_TRUE(On(RowOf(UpgradeType::Size).Ad)) << "a new opening, new videos";
}

TEST_F(GameViewVideoUpgradesTest, AVideoTakesTheWholeBalanceAndPaysTheCardAskedForWhenItArrivesLate) {
    SetGold(Price(UpgradeType::Power, 0));
    PressRow(UpgradeType::Power);
    // Set without redrawing the card, so it keeps its offer although the balance is no longer 0.
    // The press therefore asks for a video with half the price in hand, and that half must be gone
    // afterwards.
    SetGold(Price(UpgradeType::Power, 1) / 2);
    PressRow(UpgradeType::Power);
    ASSERT_EQ(SdkCallCount("ShowVideo"), 1u) << "the card still showed its offer";
    // The player moves on while the video plays.
    Press(*View().m_Btn_Upgrades);
    AnswerVideo("success");
    EXPECT_EQ(Record().Gold(), 0);
    EXPECT_EQ(Level(UpgradeType::Power), 2);
    // The tab was changed between the request and the answer, so the late purchase must reach
    // Power without taking the player back to the earlier cards.
    EXPECT_EQ(View().CurrentStatus(), GameView::Status::GameUpgrade)
        << "the refresh keeps the player's state";
    EXPECT_EQ(Saved().UpgradeLevel.at(UpgradeType::Power), 2);
    EXPECT_EQ(View().LastUpgrade(), UpgradeType::Power) << "a video purchase is not a gold attempt";
}

TEST_F(GameViewVideoUpgradesTest, AVideoNotWatchedToTheEndChangesNothing) {
    SetGold(Price(UpgradeType::Power, 0));
    PressRow(UpgradeType::Power);
    // The card's text is kept before the video is asked for, so the comparison covers price, cover
    // and offer together.
    std::string offer = RowState(UpgradeType::Power);
    PressRow(UpgradeType::Power);
    AnswerVideo("fail");
    EXPECT_EQ(Level(UpgradeType::Power), 1);
    EXPECT_EQ(RowState(UpgradeType::Power), offer);
}

// No gold at all: every purchase fails, so only what the buttons themselves send reaches the SDK.
class GameViewButtonReportsTest : public testing_support::GameViewFixture {
protected:
    GameViewButtonReportsTest() { StoredRecord = R"({"Gold":0,"Mission":3,"FirstTime":false,"GameTime":1})"; }
    // Placements and events in the order they reached the SDK.
    Lines Reports() const {
        Lines out;
        // Both kinds go into one list in call order, because the order of placement and event is
        // what the tests check.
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
    // These three cards leave no trace in the expected list: "event upgrades" is followed directly
    // by the "ad time" of the Skins button. The two close buttons report nothing either.
    for (UpgradeType type : {UpgradeType::Treadmill, UpgradeType::Fuil, UpgradeType::Multiplier}) {
        PressRow(type);
    }
    Press(*View().m_Btn_GameUpgradeClose);
    Press(*View().m_Btn_Skins);
    Press(*View().m_Btn_SkinClose);
    Press(*View().m_Btn_Play);
    Press(*View().m_Btn_Back);
    Press(*View().m_Btn_Setting);
    // The four cards log an event without asking for an interstitial. The tabs, Play, Back and
    // Setting each ask first and log second, and the level events carry the stored mission, 3.
    EXPECT_EQ(Reports(), (Lines{"event length", "event fuel", "event power", "event size", "ad time",
                                "event upgrades", "ad time", "event skins", "ad play", "event lv_3_start",
                                "ad back", "event lv_3_back", "ad time", "event setup"}));
    EXPECT_TRUE(game::UIManager::GetUIActive(game::UIName::SettingView));
}

TEST_F(GameViewButtonReportsTest, ACardAtItsMaximumOnlyLogsItsEvent) {
    Record().UpgradeLevel[UpgradeType::Power] = Mission(3).Power;
    Reopen();
    // Clears what the opening reported, so the list holds the result of this single press.
    Sdk->Calls.clear();
    PressRow(UpgradeType::Power);
    EXPECT_EQ(Reports(), Lines{"event power"});
    EXPECT_EQ(SdkCallCount("ShowVideo"), 0u);
    EXPECT_EQ(View().LastUpgrade(), UpgradeType::None) << "no purchase was tried";
}

class GameViewHiddenGrantTest : public GameViewUpgradesTest {
protected:
    // The tab is passed as a member pointer and looked up on the current view for every press.
    void PressTab(engine::Handle<engine::Button> GameView::*tab, int times) {
        for (int i = 0; i < times; ++i) {
            Press(*(View().*tab));
        }
    }
    static constexpr int U = game::GameSettings::GrantUpgradesPresses;
    static constexpr int S = game::GameSettings::GrantSkinsPresses;
};

TEST_F(GameViewHiddenGrantTest, EnoughUpgradesPressesThenEnoughSkinsPressesInARowGrantTheGoldOnce) {
    // One upgrades press too few, so even a full run of skins presses gives nothing.
    PressTab(&GameView::m_Btn_Upgrades, U - 1);
    PressTab(&GameView::m_Btn_Skins, S);
    EXPECT_EQ(Record().Gold(), 0) << "a skins press before enough upgrades presses starts again";

    PressTab(&GameView::m_Btn_Upgrades, U);
    PressTab(&GameView::m_Btn_Skins, S - 1);
    // This press restarts only the skins count. The upgrades count stays reached, so S more skins
    // presses in a row are enough, here S - 1 and then 1.
    PressTab(&GameView::m_Btn_Upgrades, 1);
    PressTab(&GameView::m_Btn_Skins, S - 1);
    EXPECT_EQ(Record().Gold(), 0) << "an upgrades press between them restarts the skins count";
    PressTab(&GameView::m_Btn_Skins, 1);
    EXPECT_EQ(Record().Gold(), game::BagDataCenter::MaxGold);
    EXPECT_EQ(View().m_Txt_Money->Content, "10M");
    EXPECT_EQ(View().CurrentStatus(), GameView::Status::Skin);

    // A balance below the maximum makes a second grant visible. Skins presses alone must not bring
    // one, because the upgrades count has to be reached again first.
    SetGold(1000);
    PressTab(&GameView::m_Btn_Skins, S);
    EXPECT_EQ(Record().Gold(), 1000) << "both counts were cleared";
}

} // namespace
