// The built-in player's choices on the real game: the finish screen's video offers by its offer policy, and a
// skin sold for gold bought and put on once the balance covers it.

#include "GameViewFixture.h"

#include "app/Autoplayer.h"
#include "game/config/ConfigManager.h"

#include <algorithm>

using namespace game;

namespace {

class AutoplayerOffersTest : public testing_support::GameViewFixture {
protected:
    // Runs the player until the first run has ended on the finish screen and the player has acted on it.
    void PlayToFinishAndChoose(app::Autoplayer& player) {
        for (int i = 0; i < 60 && View().CurrentStatus() != GameView::Status::Play; ++i) {
            player.Step();
            RunFrames(1);
        }
        ASSERT_EQ(View().CurrentStatus(), GameView::Status::Play) << "the player pressed play";
        Game().UseOil = 1e9f;
        RunFrames(1);
        ASSERT_TRUE(UIManager::GetUIActive(UIName::FinishView));
        Sdk->Calls.clear();
        // The close button shows after a second; the player then chooses at once.
        for (int i = 0; i < 150; ++i) {
            player.Step();
            RunFrames(1);
        }
    }
    int VideoRequests() const { return static_cast<int>(SdkTexts("ShowVideo").size()); }
    bool Declined() const {
        std::vector<std::string> events = SdkTexts("LogEvent");
        return std::find(events.begin(), events.end(), "lv_1_nothanks") != events.end();
    }
};

TEST_F(AutoplayerOffersTest, NeverDeclinesTheOffer) {
    app::Autoplayer player(world, 3, {}, app::OfferPolicy::Never);
    PlayToFinishAndChoose(player);
    EXPECT_EQ(VideoRequests(), 0);
    EXPECT_TRUE(Declined());
    EXPECT_FALSE(UIManager::GetUIActive(UIName::FinishView));
}

TEST_F(AutoplayerOffersTest, AlwaysTakesTheOffer) {
    app::Autoplayer player(world, 3, {}, app::OfferPolicy::Always);
    PlayToFinishAndChoose(player);
    EXPECT_EQ(VideoRequests(), 1);
    EXPECT_FALSE(Declined());
    EXPECT_TRUE(UIManager::GetUIActive(UIName::FinishView)) << "the screen waits for the video's answer";
}

TEST(AutoplayerOfferPolicy, ReadsTheCommandLineWord) {
    EXPECT_EQ(app::ParseOfferPolicy("never"), app::OfferPolicy::Never);
    EXPECT_EQ(app::ParseOfferPolicy("always"), app::OfferPolicy::Always);
    EXPECT_EQ(app::ParseOfferPolicy("sometimes"), app::OfferPolicy::Sometimes);
}

class AutoplayerSkinTest : public testing_support::GameViewFixture {
protected:
    void SetUp() override {
        // Rich enough for every upgrade of the first mission and then the cheapest skin sold for gold.
        StoredRecord = R"({"FirstTime":false,"GameTime":1,"Gold":9000000})";
        GameViewFixture::SetUp();
    }
};

TEST_F(AutoplayerSkinTest, BuysASkinSoldForGoldAndPutsItOn) {
    app::Autoplayer player(world, 3, {});
    auto isGoldSkin = [](int id) {
        const SkinData* skin = ConfigManager::I().GetSkinById(id);
        return skin && skin->Gold > 0;
    };
    for (int i = 0; i < 3000 && View().CurrentStatus() != GameView::Status::Play; ++i) {
        player.Step();
        RunFrames(1);
    }
    const std::vector<int>& owned = Record().AllSkin;
    EXPECT_TRUE(std::any_of(owned.begin(), owned.end(), isGoldSkin)) << "a skin bought with gold";
    EXPECT_TRUE(isGoldSkin(Record().NowSkin)) << "and put on";
    EXPECT_EQ(View().CurrentStatus(), GameView::Status::Play) << "then the run began";
}

} // namespace
