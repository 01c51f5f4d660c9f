/*
 * Runs the start-up sequence on a small scene and checks its order, its use of the stored record
 * and its behaviour when the ad SDK is absent. The fixture writes a sound, a prefab and a main
 * screen, and Load adds the record and the start scene; the first headless frame then runs the
 * sequence. A step listener and the probe screen write to one shared list, so the order of steps
 * and the moment the screen opens can be compared as one sequence.
 */
#include "GameTestWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavBytes.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiComponents.h"
#include "game/boot/StartUp.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ResManager.h"
#include "game/platform/AdManager.h"
#include "game/platform/AudioManager.h"
#include "game/ui/UIManager.h"
#include "support/LogCapture.h"

using Lines = std::vector<std::string>;

namespace {

// Shared by the step listener and MainScreenProbe, neither of which has a link to the fixture. It
// outlives each test, so the fixture clears it, and so does each case of the music table.
Lines g_steps;

// The main screen as far as start-up is concerned: it notes what is already in place when it opens.
struct MainScreenProbe : game::AbstractUI {
    // The GameView template written by the fixture has no bound list, so there is nothing to
    // fetch.
    void GetBindComponents(engine::GameObject&) override {}
    void Notif(game::UIinfo info, std::any) override {
        if (info != game::UIinfo::OpenView) {
            return;
        }
        // Yields an object when the resource manager has already built its pool from the scene's
        // Templates entry, which is what the ", pool" part of the line reports.
        engine::GameObject* cube = game::ResManager::I().LoadRes("Cube");
        g_steps.push_back("opened: fps " + std::to_string(engine::Application::TargetFrameRate()) +
                          ", gold " +
                          std::to_string(static_cast<int>(game::DataManager::I().DataCenter.Gold())) +
                          (game::AudioManager::Music() ? ", music player" : "") + (cube ? ", pool" : ""));
    }
    void OnBtnClick(engine::Button*) override {}
};

class StartUpTest : public game_tests::GameTestWorld {
protected:
    StartUpTest() {
        g_steps.clear();
        // A value start-up would not choose, so the 60 in the expected line must have been set by
        // the sequence and not left by an earlier test.
        engine::Application::SetTargetFrameRate(-1);
        engine::RegisterUiComponents();
        engine::RegisterAudioClipLoader();
        engine::ComponentRegistry::Add<game::GameManager>("GameManager");
        engine::ComponentRegistry::Add<game::AudioManager>("AudioManager");
        engine::ComponentRegistry::Add<MainScreenProbe>("MainScreenProbe");
        game::StartUp::SetStepListener([](std::string_view step) { g_steps.emplace_back(step); });
        Assets.Write("Sounds/BGM.wav", testing_support::SilentWav(44100 * 4));
        Assets.Write("Prefabs/Cube.json", R"({"name":"Cube"})");
        Assets.Write("UI/GameView.json",
                     R"({"name":"GameView","rect":{},"components":[{"type":"MainScreenProbe"}]})");
    }
    // The listener is static and would otherwise stay installed after the fixture is gone.
    ~StartUpTest() override { game::StartUp::SetStepListener({}); }

    // The start scene with every manager, and a stored record with these switches and 5 gold.
    void Load(const std::string& platform, bool sound, bool music) {
        // The record starts with a UTF-8 byte order mark, so reading it also shows that the loader
        // accepts one. The record must be written before the first frame, when the data manager
        // reads it.
        Data.Write("BagDataCenter",
                   std::string("\xEF\xBB\xBF") + R"({"Gold":5.0,"FirstTime":false,"Sound":)" +
                       (sound ? "true" : "false") + R"(,"Music":)" + (music ? "true" : "false") + "}");
        // The platform text is pasted into the JSON as it is, so callers pass it with its quotes:
        // R"("NoAD")" becomes "Platform":"NoAD".
        Assets.Write("Scenes/Start.json", R"({"objects":[
            {"name":"Managers","components":[{"type":"GameManager"},{"type":"ConfigManager"},{"type":"DataManager"},
              {"type":"AdManager","Platform":)" +
                                              platform +
                                              R"(},{"type":"AudioManager","audioClipArray":["Sounds/BGM"]},
              {"type":"ResManager","Templates":[{"Key":"Cube","Template":"Prefabs/Cube"}]}]},
            {"name":"UIRoot","rect":{},"components":[{"type":"UIManager"}]}]})");
        // Loading creates the objects but runs no start-up step; those wait for the first frame.
        ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/Start"));
    }
    bool MusicPlaying() const {
        engine::AudioSource* music = game::AudioManager::Music();
        return music && music->IsPlaying();
    }
};

TEST_F(StartUpTest, TheFirstFrameBringsTheManagersUpInOrderThenOpensTheMainScreenThenStartsTheMusic) {
    Load(R"("NoAD")", true, true);
    EXPECT_TRUE(g_steps.empty()) << "nothing before the first frame";
    World.RunHeadlessFrame();
    // The listener hears "GameView" before the screen is opened, so the probe's line comes after
    // it. That line shows the frame rate, the gold from the record, the music player and the pool
    // already in place, and "BGM" comes last because the music starts after the screen has opened.
    const Lines expected{
        "GameManager",  "ConfigManager", "DataManager", "AdManager",
        "AudioManager", "ResManager",    "GameView",    "opened: fps 60, gold 5, music player, pool",
        "BGM"};
    EXPECT_EQ(g_steps, expected);
    EXPECT_TRUE(MusicPlaying());
    for (int i = 0; i < 10; ++i) {
        World.RunHeadlessFrame();
    }
    EXPECT_EQ(g_steps.size(), expected.size()) << "once only";
}

TEST_F(StartUpTest, TheMusicNeedsSoundAtStartUpAndMusicInTheAudioService) {
    // "asked" means start-up requested the music, "playing" that it can be heard. They differ in
    // the second row: with Sound on and Music off, start-up still calls PlayBGM, and the audio
    // manager is what keeps it silent.
    struct Case {
        bool sound, music, asked, playing;
        float volume;
    };
    const Case cases[] = {
        {true, true, true, true, 1},
        {true, false, true, false, 1},
        {false, true, false, false, 0},
        {false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Sound " << c.sound << " Music " << c.music);
        // A new world for each row gives each a first frame of its own. It is the current world
        // while it lives, so Load fills it, and it is this world that must run the frame, not the
        // fixture's.
        engine::World world;
        g_steps.clear();
        Load(R"("NoAD")", c.sound, c.music);
        testing_support::LogCapture log;
        world.RunHeadlessFrame();
        EXPECT_EQ(g_steps.back() == "BGM", c.asked);
        EXPECT_EQ(log.Contains("PlayBGM BGM"), c.asked);
        EXPECT_EQ(MusicPlaying(), c.playing);
        // The volume follows Sound alone: 1 in the second row although Music is off, 0 in the
        // third although Music is on.
        EXPECT_EQ(engine::AudioListener::Volume(), c.volume) << "set from the record loaded before the audio";
    }
}

TEST_F(StartUpTest, AnAdSdkThatCannotBeBoundIsLoggedAndTheGameStartsWithoutAds) {
    // This platform makes the ad manager try to bind the native SDK, which fails in a test build;
    // "NoAD" in the other tests avoids the attempt.
    Load(R"("GooglePlay")", true, true);
    testing_support::LogCapture log;
    World.RunHeadlessFrame();
    EXPECT_EQ(g_steps.back(), "BGM") << "every later step still runs";
    EXPECT_TRUE(
        log.Contains("AdManager: the ad SDK cannot be bound, playing without ads: no native SDK in this "
                     "build: class com.brivo.general.ad.AdSDK not found"));
    game::AdManager& ads = game::AdManager::I();
    EXPECT_FALSE(ads.ad);
    int paid = 0;
    // With no SDK there is no answer to wait for, so the reward callback runs inside the call. No
    // frame runs before the count is checked.
    ads.ShowVideo([&] { ++paid; });
    EXPECT_EQ(paid, 1);
}

} // namespace
