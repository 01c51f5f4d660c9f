/*
 * Checks AudioSource on the silent output, where playback is timed by the game clock and no device
 * is needed. Tests call Play, push the world forward with Frames and read IsPlaying on either side
 * of the moment the clip should end. The fixture provides a speaker with a quarter-second clip;
 * later tests swap the clip, the output, the volume or the way the source is made.
 */
#include "engine/audio/AudioSource.h"
#include "WavBytes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using namespace testing_support;

namespace {

// A quarter-second clip; frames of 1/60 s put its end between frame 15 (0.25 s) and 16, so checks land
// clearly before or after it.
std::shared_ptr<AudioClip> QuarterSecond(std::string name = "Quarter") {
    // 11025 mono samples at 44100 per second are exactly 0.25 s. Their values do not matter here,
    // only their number.
    return std::make_shared<AudioClip>(std::move(name), 44100, 1, std::vector<int16_t>(11025, 0));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The silent output is chosen before the source exists, so each test starts on a fresh output
    // whatever the one before left.
    void SetUp() override {
        Audio::Initialize(AudioMode::Silent);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(QuarterSecond());
    }
    // The listener volume is global and survives a change of output, so without this reset a test
    // that leaves it at 0.4 would pass that on to the next.
    void TearDown() override { AudioListener::SetVolume(1); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.RunHeadlessFrame();
        }
    }
    // A fixture member is built before SetUp runs, so the world is there when the speaker is
    // created. `source` is a plain pointer that the fixture never deletes.
    World world;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOnTheGameClock) {
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frames(14);
    EXPECT_TRUE(source->IsPlaying()) << "0.233 s into a 0.25 s clip";
    Frames(2);
    EXPECT_FALSE(source->IsPlaying()) << "0.267 s: the clip has ended";
}

TEST_F(AudioSourceTest, GameTimeScaleStretchesPlayback) {
    Time::SetTimeScale(0.5f);
    source->Play();
    Frames(28);
    EXPECT_TRUE(source->IsPlaying()) << "0.467 s of real time is 0.233 s of game time";
    // 32 frames in all are 0.533 s of real time but 0.267 s of game time, just past the end.
    Frames(4);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
    source->Play();
    Frames(12);
    // Without a restart the clip would end at 0.25 s, well before the next check at 0.4 s. Counted
    // from here, that check is at 0.2 s and the last one at 0.267 s.
    source->Play();
    Frames(12);
    EXPECT_TRUE(source->IsPlaying()) << "0.2 s after the restart";
    Frames(4);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStoppedAndEndsThePassUnderWayWhenTurnedOff) {
    source->SetLoop(true);
    source->Play();
    Frames(70);
    EXPECT_TRUE(source->IsPlaying()) << "4.6 passes in";
    // 70 frames are 1.167 s, inside the fifth pass, which runs from 1 s to 1.25 s. Turning the
    // loop off must neither cut that pass short nor start a sixth.
    source->SetLoop(false);
    Frames(4);
    EXPECT_TRUE(source->IsPlaying()) << "1.233 s: the fifth pass is not over yet";
    Frames(2);
    EXPECT_FALSE(source->IsPlaying()) << "1.267 s: the fifth pass ended at 1.25 s";

    source->SetLoop(true);
    source->Play();
    Frames(3);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrOnAnInactiveObject) {
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    source->SetClip(std::make_shared<AudioClip>("Empty", 44100, 1, std::vector<int16_t>{}));
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "an empty clip is over as soon as it starts";

    // A usable clip goes back in first, so the inactive object is the only reason left for
    // silence.
    source->SetClip(QuarterSecond());
    source->GetGameObject().SetActive(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ANewClipOrDeactivationStopsThePlayingOne) {
    source->Play();
    source->SetClip(source->Clip());
    EXPECT_TRUE(source->IsPlaying()) << "setting the same clip again changes nothing";
    // The other clip has the same length and samples, yet it still counts as a change and stops
    // playback.
    source->SetClip(QuarterSecond("Other"));
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->GetGameObject().SetActive(false);
    // Switching the object back on does not resume what deactivation stopped; it takes another
    // Play.
    source->GetGameObject().SetActive(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SourcesKeepWorkingAcrossAChangeOfOutput) {
    source->Play();
    // A second Initialize replaces the output under a playing source. The source keeps its clip,
    // so the Play below works without another SetClip.
    Audio::Initialize(AudioMode::Silent);
    EXPECT_FALSE(source->IsPlaying()) << "what played on the old output stops with it";
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frames(16);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumesAreClampedAndTheListenerVolumeOutlivesTheOutput) {
    EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    struct Case {
        float set, expected;
    };
    // The accepted range is 0 to 1, with values outside moved to the nearer end. NaN needs a rule
    // of its own, since comparisons with it are false and a plain clamp would let it through; it
    // must become 0.
    for (Case c : {Case{0.25f, 0.25f}, Case{-1, 0}, Case{3, 1}, Case{NAN, 0}, Case{0, 0}}) {
        source->SetVolume(c.set);
        AudioListener::SetVolume(c.set);
        EXPECT_EQ(source->Volume(), c.expected) << c.set;
        EXPECT_EQ(AudioListener::Volume(), c.expected) << c.set;
    }
    AudioListener::SetVolume(0.4f);
    Audio::Initialize(AudioMode::Silent);
    EXPECT_EQ(AudioListener::Volume(), 0.4f);
}

TEST_F(AudioSourceTest, TemplatesSetClipLoopAndVolume) {
    TempDir assets;
    RegisterAudioComponents();
    Resources::SetRoot(assets.Path());
    assets.Write("Sounds/BGM.wav", SilentWav(22050));
    // Loop and volume differ from the defaults, so a loader that ignored either field would fail.
    // The plain template below covers those defaults.
    ObjectTemplate music(Json::parse(R"({"name":"Music","components":[
        {"type":"AudioSource","clip":"Sounds/BGM","loop":true,"volume":0.8}]})"),
                         "Prefabs/Music");
    ObjectTemplate plain(Json::parse(R"({"name":"Plain","components":[{"type":"AudioSource"}]})"),
                         "Prefabs/Plain");

    // The clip is named by its path under the assets root, so the root and the file must be in
    // place by now.
    auto* m = music.Instantiate()->GetComponent<AudioSource>();
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->Clip());
    EXPECT_EQ(m->Clip()->Name(), "BGM");
    EXPECT_TRUE(m->Loop());
    EXPECT_FLOAT_EQ(m->Volume(), 0.8f);

    auto* p = plain.Instantiate()->GetComponent<AudioSource>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Clip(), nullptr);
    EXPECT_FALSE(p->Loop());
    EXPECT_EQ(p->Volume(), 1.0f);
}

TEST_F(AudioSourceTest, ManySourcesPlayIndependently) {
    std::vector<AudioSource*> sources{source};
    for (int i = 0; i < 3; ++i) {
        sources.push_back(GameObject::Create("Speaker")->AddComponent<AudioSource>());
        sources.back()->SetClip(QuarterSecond());
    }
    for (AudioSource* s : sources) {
        s->Play();
        Frames(6);
    }
    // Started at 0, 0.1, 0.2 and 0.3 s; now it is 0.4 s.
    std::vector<bool> playing;
    for (AudioSource* s : sources) {
        playing.push_back(s->IsPlaying());
    }
    // The sources are now 0.4, 0.3, 0.2 and 0.1 s into their clips, so the first two are past 0.25
    // s.
    EXPECT_EQ(playing, (std::vector<bool>{false, false, true, true}));
    GameObject::Destroy(&sources[2]->GetGameObject());
    // The last source is about 0.117 s in after this frame, so only a side effect of the
    // destruction could have stopped it. The pointer in sources[2] must not be used from here on.
    Frames(1);
    EXPECT_TRUE(sources[3]->IsPlaying()) << "destroying one source leaves the others alone";
}

} // namespace
