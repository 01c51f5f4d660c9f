/*
 * Checks how the audio manager shares out the AudioSource components on its object: one for music,
 * made first by Init, and others for effects, added as they are needed. The tests load silent
 * clips, call Init, request or stop sounds by clip name and then look at which players are
 * running. The saved record's switches decide what may start, and the sound switch also sets the
 * listener's volume at Init. Cut and gold effects have a throttle each, which the tests close with
 * a request and reopen by running frames.
 */
#include "GameplayWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavBytes.h"
#include "game/data/DataManager.h"
#include "game/platform/AudioManager.h"
#include "support/LogCapture.h"

using engine::AudioSource;
using game::AudioManager;
using Lines = std::vector<std::string>;

namespace {

class AudioManagerTest : public game_tests::GameplayWorld {
protected:
    AudioManagerTest() {
        // Comes before the scene is built, since building it loads the clips listed in the
        // manager's array.
        engine::RegisterAudioClipLoader();
        LoadTables("[]");
        for (const char* clip : {"BGM", "Cut2", "Cut3", "Gold1", "Gold2", "Finish", "UI_Btn"}) {
            // Two seconds: longer than any test here runs, so a started clip plays throughout.
            Assets.Write(std::string("Sounds/") + clip + ".wav", testing_support::SilentWav(44100 * 2));
        }
        Build("Audio", R"({"name":"Audio","components":[{"type":"AudioManager","audioClipArray":[
            "Sounds/BGM","Sounds/Cut2","Sounds/Cut3","Sounds/Gold1","Sounds/Gold2","Sounds/Finish",
            "Sounds/UI_Btn"]}]})");
    }
    AudioManager& Audio() { return AudioManager::I(); }
    game::BagDataCenter& Record() { return game::DataManager::I().DataCenter; }

    // The effect players, in the engine's order (the music player comes first and is left out).
    std::vector<AudioSource*> Effects() {
        std::vector<AudioSource*> all = Audio().GetGameObject().GetComponents<AudioSource>();
        // Skips the music player by position, so there must be at least one source: call this only
        // after Init.
        return {all.begin() + 1, all.end()};
    }
    // The clip names of the effect players now playing, in order.
    Lines Playing() {
        // A clip on several players is listed once for each of them, so the list shows the count
        // as well as the names. Stopped players are left out even if they still hold a clip.
        Lines names;
        for (AudioSource* source : Effects()) {
            if (source->IsPlaying()) {
                names.push_back(source->Clip()->Name());
            }
        }
        return names;
    }
};

TEST_F(AudioManagerTest, InitMakesTheMusicPlayerFirstAndSetsTheVolumeFromTheSoundSwitch) {
    // Starts from a value that Init must overwrite; otherwise a volume already at 1 would prove
    // nothing.
    engine::AudioListener::SetVolume(0.5f);
    Audio().Init();
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(Audio().GetGameObject().GetComponents<AudioSource>().front(), AudioManager::Music());
}

TEST_F(AudioManagerTest, WithSoundOffAtInitTheVolumeStaysZeroAfterSoundIsSwitchedOn) {
    Record().Sound = false;
    Audio().Init();
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
    // The volume is worked out in Init and not looked at again by PlayEffect, so the later switch
    // changes the record but not the listener.
    Record().Sound = true;
    Audio().PlayEffect("Finish");
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
}

TEST_F(AudioManagerTest, MusicPlaysLoopedAtItsVolumeAndANewRequestWaitsForAStop) {
    Audio().Init();
    testing_support::LogCapture log;
    Audio().PlayBGM("BGM");
    AudioSource& music = *AudioManager::Music();
    ASSERT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.Clip()->Name(), "BGM");
    EXPECT_TRUE(music.Loop());
    EXPECT_FLOAT_EQ(music.Volume(), 0.8f);

    Audio().PlayBGM("Finish");
    EXPECT_EQ(music.Clip()->Name(), "BGM") << "ignored while music plays";
    // The name only has to belong to a loaded clip; it need not be the one playing. Here "Finish"
    // stops "BGM".
    Audio().StopBGM("Finish");
    EXPECT_FALSE(music.IsPlaying()) << "any known clip name stops the music";
    Audio().StopBGM("Nope");
    EXPECT_EQ(log.Lines, (Lines{"PlayBGM BGM", "PlayBGM Finish", "StopBGM Finish", "StopBGM Nope"}));
    EXPECT_TRUE(Effects().empty()) << "music never takes an effect player";
}

TEST_F(AudioManagerTest, WithMusicOffTheMusicDoesNotStart) {
    Record().Music = false;
    Audio().Init();
    Audio().PlayBGM("BGM");
    EXPECT_FALSE(AudioManager::Music()->IsPlaying());
}

TEST_F(AudioManagerTest, EffectsPlayOnceAtFullVolumeAndWriteNoLogLine) {
    Audio().Init();
    testing_support::LogCapture log;
    Audio().PlayEffect("Finish");
    Audio().PlayEffect("Nope");
    // Only the known clip plays; a name without a clip is passed over without a log line.
    ASSERT_EQ(Playing(), Lines{"Finish"});
    EXPECT_FALSE(Effects().front()->Loop());
    EXPECT_FLOAT_EQ(Effects().front()->Volume(), 1.0f);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(AudioManagerTest, AClipAlreadyOnFourPlayersAheadOfAnyIdleOneIsDropped) {
    Audio().Init();
    // The first four requests each find no idle player and add one. The fifth meets four players
    // already holding the clip and is dropped, while another clip still gets a player of its own.
    for (int i = 0; i < 4; ++i) {
        Audio().PlayEffect("Finish");
    }
    EXPECT_EQ(Playing(), Lines(4, "Finish")) << "up to four players may hold one clip";
    Audio().PlayEffect("Finish");
    EXPECT_EQ(Effects().size(), 4u) << "the fifth request is dropped";
    Audio().PlayEffect("UI_Btn");
    EXPECT_EQ(Playing(), (Lines{"Finish", "Finish", "Finish", "Finish", "UI_Btn"}))
        << "another clip gets one";

    // Leaves player 1 idle with settings an effect must not inherit. The search goes through the
    // list in order: player 0 holds "Finish" and player 1 is idle, so it is taken before the count
    // of four is reached.
    Effects()[1]->Stop();
    Effects()[1]->SetLoop(true);
    Effects()[1]->SetVolume(0.3f);
    Audio().PlayEffect("Finish");
    EXPECT_EQ(Effects().size(), 5u) << "an idle player earlier in the list is used";
    // A reused player is set up afresh, so the loop and the volume of 0.3 from before do not carry
    // over.
    EXPECT_FALSE(Effects()[1]->Loop());
    EXPECT_FLOAT_EQ(Effects()[1]->Volume(), 1.0f);
    EXPECT_EQ(Playing(), (Lines{"Finish", "Finish", "Finish", "Finish", "UI_Btn"}));
}

TEST_F(AudioManagerTest, StopEffectStopsExactlyThePlayersOfThatClipAndNeverTheMusic) {
    Audio().Init();
    Audio().PlayBGM("BGM");
    for (const char* clip : {"Finish", "UI_Btn", "Finish"}) {
        Audio().PlayEffect(clip);
    }
    testing_support::LogCapture log;
    Audio().StopEffect("Finish");
    EXPECT_EQ(Playing(), Lines{"UI_Btn"});
    // Stopping effects looks only at the effect players, so the music goes on even though its clip
    // has this name.
    Audio().StopEffect("BGM");
    EXPECT_TRUE(AudioManager::Music()->IsPlaying());
    Audio().StopEffect("Nope");
    EXPECT_EQ(Playing(), Lines{"UI_Btn"});
    EXPECT_EQ(log.Lines, (Lines{"StopEffect Finish", "StopEffect BGM", "StopEffect Nope"}));
}

TEST_F(AudioManagerTest, TheCutAndGoldThrottlesEachReopenAfterTheirOwnTime) {
    // SawAudioTime 0.25 s and GoldAudioTime 0.1 s in the test's tuning.
    struct Case {
        const char* first;
        const char* second;
        float seconds;
    };
    // The second name has the same beginning but another digit, which shows that the throttle
    // belongs to the kind of sound and not to the single clip.
    const Case cases[] = {{"Cut2", "Cut3", 0.25f}, {"Gold1", "Gold2", 0.1f}};
    Audio().Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Silences what the pair before left running, so that Playing() lists only the current
        // pair. On the first round there is nothing to stop.
        for (AudioSource* source : Effects()) {
            source->Stop();
        }
        Audio().PlayEffect(c.first);
        Audio().PlayEffect(c.second);
        EXPECT_EQ(Playing(), Lines{c.first}) << "the second one within the time is held back";
        // Stops one frame short of the time, where the throttle must still be closed; the two
        // frames after it step past the limit without depending on the exact frame.
        RunFrames(FramesIn(c.seconds) - 1);
        Audio().PlayEffect(c.second);
        EXPECT_EQ(Playing(), Lines{c.first}) << "still closed just before the time";
        RunFrames(2);
        Audio().PlayEffect(c.second);
        EXPECT_EQ(Playing(), (Lines{c.first, c.second})) << "open again after it, whatever the digit";
    }
}

TEST_F(AudioManagerTest, WithSoundOffAGoldSoundClosesTheThrottleAndPlaysNothing) {
    Record().Sound = false;
    Audio().Init();
    Audio().PlayEffect("Gold1");
    // The throttle is closed before the sound switch is looked at, so a muted request still uses
    // up the time. The cut throttle is separate and stays open, and no player is made.
    EXPECT_FALSE(Audio().GoldCanShow());
    EXPECT_TRUE(Audio().CanShow());
    EXPECT_TRUE(Effects().empty());
}

TEST_F(AudioManagerTest, UnknownNamesStillCloseTheirThrottle) {
    Audio().Init();
    // No clip has this name, yet its beginning is enough to close the cut throttle. The valid
    // "Cut2" right after it is therefore held back, and nothing plays.
    Audio().PlayEffect("Cut9");
    EXPECT_FALSE(Audio().CanShow());
    EXPECT_TRUE(Audio().GoldCanShow());
    Audio().PlayEffect("Cut2");
    EXPECT_TRUE(Playing().empty());
}

} // namespace
