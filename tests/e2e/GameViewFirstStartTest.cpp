// The very first start of the game, with nothing saved yet: the main screen opens, the first-run flag is
// cleared and written, the run begins at once with the joystick up, and only then is the music asked for.

#include "GameViewFixture.h"

#include "engine/render/VirtualCamera.h"
#include "engine/ui/Joystick.h"
#include "game/boot/StartUp.h"

using game::GameView;
using game::UIManager;
using game::UIName;
using Lines = std::vector<std::string>;

namespace {

// What is in place at each step of the start-up sequence that follows the main screen's opening.
class GameViewFirstStartTest : public testing_support::GameViewFixture {
protected:
    GameViewFirstStartTest() { StoredRecord.clear(); }
    void SetUp() override {
        game::StartUp::SetStepListener([this](std::string_view step) {
            if (step == "BGM") {
                AtMusic = Snapshot();
                SdkAtMusic = Interstitials();
                for (const std::string& event : Events()) {
                    SdkAtMusic.push_back(event);
                }
                ClickSoundAtMusic = EffectPlaying("UI_Btn");
            }
            Steps.emplace_back(step);
        });
        GameViewFixture::SetUp();
    }
    void TearDown() override {
        game::StartUp::SetStepListener({});
        GameViewFixture::TearDown();
    }
    std::string Snapshot() {
        bool running = View().CurrentStatus() == GameView::Status::Play &&
                       Game().JoyStick->GetGameObject().ActiveSelf() &&
                       Game().virtualCamera.at(1)->Priority == 11;
        return std::string(UIManager::GetUIActive(UIName::GameView) ? "screen shown" : "screen hidden") +
               (running ? ", run under way" : ", no run") + ", saved " + SavedText();
    }

    Lines Steps;
    std::string AtMusic;
    // The interstitial placements, then the events, that reached the SDK before the music.
    Lines SdkAtMusic;
    bool ClickSoundAtMusic = true;
};

constexpr const char* FirstSave = "\xEF\xBB\xBF{\"Gold\":0.0,\"Mission\":1,\"AllSkin\":[1],\"NowSkin\":1,"
                                  "\"FirstTime\":false,\"GameTime\":0,\"UpgradeLevel\":{},\"Sound\":true,"
                                  "\"Music\":true,\"Vibrate\":true,\"$type\":\"BagDataCenter\"}";

TEST_F(GameViewFirstStartTest, TheRunStartsAtOnceAndTheMusicIsAskedForAfterIt) {
    EXPECT_EQ(Steps, (Lines{"GameManager", "ConfigManager", "DataManager", "AdManager", "AudioManager",
                            "ResManager", "GameView", "BGM"}));
    // The view is shown by the registry after its own opening, which is still inside the "GameView" step.
    EXPECT_EQ(AtMusic, std::string("screen shown, run under way, saved ") + FirstSave);
    EXPECT_EQ(SdkAtMusic, (Lines{"play", "lv_1_start"})) << "announced like a press of play";
    EXPECT_FALSE(ClickSoundAtMusic) << "but no button was pressed";
    EXPECT_FALSE(Record().FirstTime);
    EXPECT_EQ(SavedText(), FirstSave) << "nothing else was saved since";
    EXPECT_TRUE(MusicPlaying());
    EXPECT_TRUE(Visible(*View().m_Btn_Back));
    EXPECT_FALSE(Visible(*View().m_Btn_Play));
    EXPECT_EQ(View().m_Txt_Level->Content, "LEVEL1");
    EXPECT_EQ(View().m_Txt_Money->Content, "0");
}

} // namespace
