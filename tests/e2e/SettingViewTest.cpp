// The settings screen on the real game: the three switches with their off marks and what they do to the
// music, the two pages, and that the switches reach the save file only with the next save.

#include "game/ScreenFixture.h"
#include "game/data/DataManager.h"
#include "game/views/GameSettings.h"

#include <functional>

using game::UIManager;
using game::UIName;

namespace {

// The trailing slash lets names be appended directly. Callers wrap it in std::string first,
// because two plain C strings cannot be joined with +.
constexpr const char* Panel = "SettingView/Panel/";

// Switch("Music") gives "SettingView/Panel/MusicRow/Btn_Music", so `kind` must match the node
// names letter for letter.
std::string Switch(const std::string& kind) {
    return std::string(Panel) + kind + "Row/Btn_" + kind;
}
// The mark is a child of its own button: Mark("Music") is the Switch("Music") path with
// "/Trans_Music" added. It is shown while the flag is off.
std::string Mark(const std::string& kind) {
    return Switch(kind) + "/Trans_" + kind;
}

class SettingViewTest : public testing_support::ScreenFixture {
protected:
    // The base SetUp must come first, as Tap needs the game it starts. If the screen does not
    // open, the ASSERT keeps the test body from running.
    void SetUp() override {
        ScreenFixture::SetUp();
        Tap("GameView/Btn_Setting");
        ASSERT_TRUE(UIManager::GetUIActive(UIName::SettingView));
    }
    // Handed out by reference, so a test that writes a field changes the live record and not a
    // copy.
    game::BagDataCenter& Record() { return game::DataManager::I().DataCenter; }
    // Taps a switch once the last click sound has ended, so the next one can be heard or not.
    void Toggle(const std::string& kind) {
        RunSeconds(1);
        Tap(Switch(kind));
    }
};

TEST_F(SettingViewTest, ANewPlayerSeesEverySwitchOn) {
    for (const char* kind : {"Music", "Sound", "Vibrate"}) {
        EXPECT_TRUE(Shown(Switch(kind))) << kind;
        EXPECT_FALSE(Shown(Mark(kind))) << kind;
    }
}

TEST_F(SettingViewTest, EachSwitchFlipsItsFlagAndItsMarkAloneAndTwiceReturnsToTheStart) {
    struct Case {
        const char* kind;
        std::function<bool(const game::BagDataCenter&)> flag;
    };
    const Case cases[] = {{"Music", [](auto& r) { return r.Music; }},
                          {"Sound", [](auto& r) { return r.Sound; }},
                          {"Vibrate", [](auto& r) { return r.Vibrate; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Toggle(c.kind);
        EXPECT_FALSE(c.flag(Record()));
        for (const Case& other : cases) {
            // Rows are told apart by address, so both loops must take them by reference; a copied
            // row would never equal `c`. With Music off, the marks read true, false, false and the
            // flags false, true, true.
            EXPECT_EQ(Shown(Mark(other.kind)), &other == &c) << other.kind;
            EXPECT_EQ(other.flag(Record()), &other != &c) << other.kind;
        }
        // The second press also puts everything back on, which the next case relies on when it
        // expects the other two flags to be true.
        Toggle(c.kind);
        EXPECT_TRUE(c.flag(Record()));
        EXPECT_FALSE(Shown(Mark(c.kind)));
    }
}

TEST_F(SettingViewTest, SoundOffStopsTheMusicAndSoundOnRestartsItOnlyWithMusicOn) {
    ASSERT_TRUE(MusicPlaying()) << "the start-up music";
    Toggle("Sound");
    EXPECT_FALSE(MusicPlaying());
    Toggle("Sound");
    EXPECT_TRUE(MusicPlaying());

    // The Music switch changes only the flag; a Sound off and on pair is what stops and restarts
    // the music. Here Music goes off while the track plays on, Sound off stops it, and Sound on
    // leaves it stopped because Music is off. Music on starts nothing until the next pair.
    Toggle("Music");
    EXPECT_TRUE(MusicPlaying()) << "music off takes effect at the next start of the music";
    Toggle("Sound");
    Toggle("Sound");
    EXPECT_FALSE(MusicPlaying());
    Toggle("Music");
    EXPECT_FALSE(MusicPlaying()) << "music on does not start it either";
    Toggle("Sound");
    Toggle("Sound");
    EXPECT_TRUE(MusicPlaying());
}

TEST_F(SettingViewTest, VibrationLeavesTheAudioAlone) {
    Toggle("Vibrate");
    EXPECT_TRUE(MusicPlaying());
    EXPECT_TRUE(EffectPlaying("UI_Btn"));
}

TEST_F(SettingViewTest, TheClickSoundFollowsTheSoundFlagAsItWasBeforeTheClick) {
    Toggle("Sound");
    EXPECT_TRUE(EffectPlaying("UI_Btn")) << "sound was on when the switch was pressed";
    // The flag is off at the press and on after it, so silence here shows that the sound is
    // decided before the flip.
    Toggle("Sound");
    EXPECT_FALSE(EffectPlaying("UI_Btn")) << "sound was off when the switch was pressed";
}

TEST_F(SettingViewTest, ThePagesOpenInTheBrowserAndCloseLeavesTheScreen) {
    Tap(std::string(Panel) + "Btn_PrivacyPolicy");
    Tap(std::string(Panel) + "Btn_UserAgreement");
    // Comparing the whole list checks the order and also that each tap opened exactly one page.
    EXPECT_EQ(OpenedUrls, (std::vector<std::string>{game::GameSettings::PrivacyPolicyUrl,
                                                    game::GameSettings::UserAgreementUrl}));
    EXPECT_TRUE(UIManager::GetUIActive(UIName::SettingView));
    Tap(std::string(Panel) + "Btn_Close");
    EXPECT_FALSE(UIManager::GetUIActive(UIName::SettingView));
}

TEST_F(SettingViewTest, TheMarksAreRedrawnFromTheRecordAtEveryOpening) {
    // SetUp left the screen open, so it has to close first. The record is then changed behind the
    // screen's back, and only a redraw on opening can show the mark.
    Tap(std::string(Panel) + "Btn_Close");
    Record().Sound = false;
    Tap("GameView/Btn_Setting");
    EXPECT_TRUE(Shown(Mark("Sound")));
    EXPECT_FALSE(Shown(Mark("Music")));
}

TEST_F(SettingViewTest, TheSwitchesReachTheSaveFileOnlyWithTheNextSave) {
    std::string before = SavedText();
    Toggle("Music");
    Toggle("Vibrate");
    EXPECT_EQ(SavedText(), before) << "quitting now would lose the switches";
    // One save carries both changes. Sound was never touched and must come through as true, so a
    // save that cleared every flag would fail.
    Record().SaveData();
    EXPECT_FALSE(Saved().Music);
    EXPECT_FALSE(Saved().Vibrate);
    EXPECT_TRUE(Saved().Sound);
}

} // namespace
